#pragma once
// The play screen's gift bar: scoring fills it; at 25, 50 and 75 % the score keeper sends a
// gift, and a full bar turns yellow, wobbles its gift and waits for a touch.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/render/Sprite.h"

namespace puzzle {

class ProgressBars : public engine::Component {
 public:
  static constexpr int PERCENTAGE_TO_CHECK = 100;
  static constexpr int PERCENTAGE_VIDEO = 100;

  float MAX_WIDTH = 786.8343f;
  engine::Color colorYelow = engine::Color::Rgb(255, 202, 40);
  engine::Color colorBlue = engine::Color::Rgb(41, 182, 246);
  std::shared_ptr<engine::Sprite> sprGift, sprGiftVideo;
  engine::GameObject* progressImg = nullptr;
  std::vector<engine::Image*> progressComponents;
  engine::Image* giftImg = nullptr;
  engine::Component* giftAnimator = nullptr;  // the gift's wobble, enabled while full
  engine::GameObject* tooltip = nullptr;

  int Percent() const { return _percent; }
  // 0 (or less) empties the bar and resets the score keeper's threshold counter; above 100
  // stores 100.
  void Percent(int value);
  // The gift icon's touch: a full bar asks for a gift (offline with the cash features closed, it
  // shows the no-connection notice instead).
  void OnClickGift();
  void showValueBasedOnNumber();
  // The handler of the empty power-up slots: opens the power-up popup.
  void showPowerUP();

 private:
  void ShowFill();  // the colours, wobble and tooltip of the stored percent
  int _percent = 0;
};

}  // namespace puzzle
