#pragma once
// A gift-card style exchange tile: what it pays, the gems it needs and the gems the player has.
#include "economy/ExchangeType.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class PopupExchangeContentCell : public engine::Component {
 public:
  ExchangeType type = ExchangeType::Amazon;
  engine::Text* cashTxt = nullptr;
  engine::Text* gemNeedTxt = nullptr;
  engine::Text* availableTxt = nullptr;

  // `cash` in dollars.
  void SetData(int cash, int gemNeed);
};
