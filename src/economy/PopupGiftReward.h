#pragma once
// The gift popup: shows an offered cash or gem amount. Made once from its template on the
// popup layer and reused. Collecting through a rewarded video comes with the advert layer;
// today the player can only look and decline.
#include <functional>

#include "economy/RewardType.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Text.h"

class PopupGiftReward : public engine::Component {
 public:
  static constexpr const char* PATH = "Prefabs/Pop-ups/Gift Reward/Popup Gift Reward";

  engine::Text* valueTxt = nullptr;
  engine::Color colorPaypal = engine::Color::Rgb(76, 175, 80);
  engine::Color colorGem = engine::Color::Rgb(0, 188, 212);

  static void Show(RewardType type, float rewardValue);
  static PopupGiftReward* Current();  // the live popup, shown or not

  void Init(RewardType type, float rewardValue);
  void OnNoThanks();
  void Disappear();
  RewardType type() const { return _type; }
  float rewardValue() const { return _rewardValue; }

 private:
  static inline engine::Handle<PopupGiftReward> instance_;
  std::function<void()> _onClose;
  RewardType _type = RewardType::Paypal;
  float _rewardValue = 0;  // dollars for cash, a count for gems
};
