#pragma once
// The gem meter: shows the gem balance kept in the player model and a gem fill bar. It never
// holds the balance; writing Value adds to the stored balance, which moves every gem meter.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "persistence/MeterRegistry.h"

namespace economy {

class Gems : public engine::Component, public persistence::GemMeter {
 public:
  static constexpr int PERCENTAGE_TO_CHECK = 100;
  static constexpr int START_BALANCE = 500;  // given to a player whose balance is 0 or less

  engine::Text* valueTxt = nullptr;
  float MAX_WIDTH = 786.8343f;
  engine::GameObject* progressImg = nullptr;  // the fill bar; may be absent
  std::string part;                           // effect template played when the count rises; may be empty
  engine::Text* showTxt = nullptr;            // shows the new total after an addition; may be absent
  engine::GameObject* parentOrigin = nullptr;

  float Percent() const { return _percent; }
  void Percent(float value);
  int Value() const { return _value; }
  void Value(int amount);
  void UpdateValue(int32_t value, std::function<void()> onDone) override;
  // Brings the meter above the popups and back.
  void GoFront();
  void GoOrigin();
  // The gem exchange, while the cash features are open and no popup is on its way.
  void showGemExchange();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  int _currentValue = 0;
  float _originScale = 1;
  float _percent = 0;
  int _value = 0;
};

}  // namespace economy
