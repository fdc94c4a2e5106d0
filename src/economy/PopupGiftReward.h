#pragma once
// The gift popup: shows an offered cash or gem amount; a cash gift is collected by watching a
// rewarded video, and declining gives nothing. Gem gifts are shown but cannot be collected.
#include <memory>

#include "economy/RewardType.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fx/CanShowResult.h"
#include "shell/PopupOf.h"

namespace economy {

class Gems;
class Paypals;

class PopupGiftReward : public shell::PopupOf<PopupGiftReward> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Gift Reward/Popup Gift Reward";
  static constexpr const char* CLASS_NAME = "PopupGiftReward";
  static constexpr const char* GIFT_EVENT = "Make8PP";
  static constexpr const char* GIFT_CURRENCY = "PayPal";
  static constexpr const char* VIDEO_PLACEMENT = "wheel";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  std::shared_ptr<engine::Sprite> sprGemIcon, sprPaypalIcon;
  engine::Color colorPaypal = engine::Color::Rgb(46, 160, 67);
  engine::Color colorGem = engine::Color::Rgb(0, 151, 200);
  Paypals* headerPaypal = nullptr;
  Gems* headerGem = nullptr;
  engine::Image* lightImg = nullptr;
  engine::GameObject* lightDiamondGo = nullptr;
  engine::GameObject* lightPaypalGo = nullptr;
  engine::Text* valueTxt = nullptr;
  engine::Image* valueImg = nullptr;
  engine::GameObject* valueDollarGo = nullptr;  // the "$" on the coin, shown for cash gifts

  // `rewardValue`: dollars for cash, a count for gems.
  static void Show(RewardType type, float rewardValue);
  // The cash gift of a verdict of the cash-reward engine. A refused verdict, or one worth
  // nothing, opens no popup (false): a gift of $0 is no gift.
  static bool ShowCash(const fx::CanShowResult& verdict);
  // The cash-reward engine's verdict on a gift now.
  static fx::CanShowResult AskCash();

  void Init(RewardType type, float rewardValue);
  // Gathers every other gift popup object of the scene into this one, as one sum.
  void Start() override;
  void OnCollect();
  void OnSuccess();
  void OnNoThanks();
  void showInterStitial();
  void hidealert() {}

  float rewardValue() const { return _rewardValue; }
  RewardType type() const { return _type; }

 private:
  RewardType _type = RewardType::Paypal;
  float _rewardValue = 0;
};

}  // namespace economy
