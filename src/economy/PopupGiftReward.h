#pragma once
// The gift popup: shows an offered cash or gem amount. Collecting through a rewarded video
// comes with the advert layer; today the player can look and decline.
#include "economy/RewardType.h"
#include "engine/ui/Text.h"
#include "shell/PopupOf.h"

class PopupGiftReward : public PopupOf<PopupGiftReward> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Gift Reward/Popup Gift Reward";
  static constexpr const char* CLASS_NAME = "PopupGiftReward";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  engine::Text* valueTxt = nullptr;
  engine::Color colorPaypal = engine::Color::Rgb(46, 160, 67);
  engine::Color colorGem = engine::Color::Rgb(0, 151, 200);

  // `rewardValue`: dollars for cash, a count for gems.
  static void Show(RewardType type, float rewardValue);

  void Init(RewardType type, float rewardValue);
  void OnNoThanks();
  float rewardValue() const { return _rewardValue; }

 private:
  RewardType _type = RewardType::Paypal;
  float _rewardValue = 0;
};
