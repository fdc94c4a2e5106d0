#pragma once
// A gift-card style exchange tile: what it pays, the gems it needs and the gems the player has.
// The gems the player has follow the balance while the tile is shown, as a gem meter does.
#include <cstdint>
#include <functional>

#include "economy/ExchangeType.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "persistence/MeterRegistry.h"

namespace economy {

class PopupExchangeContentCell : public engine::Component, public persistence::GemMeter {
 public:
  ExchangeType type = ExchangeType::Amazon;
  engine::Text* cashTxt = nullptr;
  engine::Text* gemNeedTxt = nullptr;
  engine::Text* availableTxt = nullptr;

  // `cash` in dollars.
  void SetData(int cash, int gemNeed);
  void UpdateValue(int32_t gems, std::function<void()> onDone) override;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace economy
