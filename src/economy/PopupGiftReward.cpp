#include "economy/PopupGiftReward.h"

#include <algorithm>
#include <cmath>

#include "economy/CurrencyHelper.h"
#include "economy/Gems.h"
#include "economy/Paypals.h"
#include "economy/RewardListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeAlert.h"
#include "fx/CashLedger.h"
#include "fx/FxSdk.h"
#include "shell/GameStatics.h"
#include "shell/AdManager.h"
#include "shell/GameManager.h"
#include "shell/PlayScene.h"
#include "shell/ShellHooks.h"

using shell::AdManager;
using shell::GameManager;
using shell::GameStatics;
using shell::PlayScene;
using shell::Popups;
using shell::ShellHooks;
using fx::CanShowResult;
using fx::CashLedger;
using fx::FxSdk;

namespace economy {

namespace {
// A cash gift taken from a full bar empties it; the bar belongs to the puzzle, which listens.
void EmptyFullGiftBar() {
  if (ShellHooks::cashGiftAnswered) ShellHooks::cashGiftAnswered();
}
}  // namespace

void PopupGiftReward::Show(RewardType type, float rewardValue) {
  // A second gift of a merge chain can come while the first is still offered: the open popup
  // offers both together, rather than forgetting the first and stacking itself twice.
  PopupGiftReward* open = _Instance.get();
  const auto stacked = StackedPopups();
  if (open && open->_type == type && std::find(stacked.begin(), stacked.end(), open) != stacked.end()) {
    open->Init(type, CurrencyHelper::RoundCents(open->_rewardValue + rewardValue));
    return;
  }
  Open(type, rewardValue);
}

bool PopupGiftReward::ShowCash(const CanShowResult& verdict) {
  if (!verdict.canShow || verdict.value <= 0) {
    engine::Log::Info("no gift: {}", verdict.canShow ? "worth $0" : verdict.reason);
    return false;
  }
  Show(RewardType::Paypal, CurrencyHelper::RoundCents(verdict.value * 0.01f));
  return true;
}

CanShowResult PopupGiftReward::AskCash() { return FxSdk::ShowCollectWithEvent(GIFT_EVENT, GIFT_CURRENCY); }

void PopupGiftReward::Start() {
  for (engine::Component* c : engine::World::Get().components()) {
    auto* other = dynamic_cast<PopupGiftReward*>(c);
    if (!other || other == this || other->IsDestroyed() || other->gameObject()->IsDestroyed()) continue;
    _rewardValue = CurrencyHelper::RoundCents(_rewardValue + other->_rewardValue);
    if (_Instance.get() == other) _Instance = handleAs<PopupGiftReward>();
    const bool wasShown = other->IsShown();
    other->Disable();
    Popups::DestroyIgnore = true;  // one popup going, not the scene: keep the stack
    engine::GameObject::Destroy(other->gameObject());
    const auto stacked = StackedPopups();
    if (wasShown && std::find(stacked.begin(), stacked.end(), this) == stacked.end()) Appear();
  }
  Init(_type, _rewardValue);
}

void PopupGiftReward::Init(RewardType type, float rewardValue) {
  _type = type;
  _rewardValue = rewardValue;
  const bool cash = type == RewardType::Paypal;
  const engine::Color color = cash ? colorPaypal : colorGem;
  if (headerGem) headerGem->gameObject()->SetActive(!cash);
  if (lightImg) lightImg->color = color;
  if (lightPaypalGo) lightPaypalGo->SetActive(cash);
  if (lightDiamondGo) lightDiamondGo->SetActive(!cash);
  if (valueTxt) {
    valueTxt->text = cash ? "$" + CurrencyHelper::ConvertToThousandString(rewardValue)
                          : CurrencyHelper::ToGeneralString(rewardValue);
    valueTxt->color = color;
  }
  if (valueImg) valueImg->sprite = cash ? sprPaypalIcon : sprGemIcon;
  if (valueDollarGo) valueDollarGo->SetActive(cash);
}

void PopupGiftReward::OnCollect() {
  if (GameStatics::Busy() || _type == RewardType::Gem) return;
  // A second press while its video plays would install a second listener over the first.
  if (rewardStatus::IsShowing()) return;
  EmptyFullGiftBar();
  engine::Log::Info("Called");
  if (engine::Network::IsReachable())
    rewardStatus::Watch(std::make_shared<RewardListener>(), VIDEO_PLACEMENT);
  else
    engine::NativeAlert::Show("Internet Needed", "Make sure you have internet connection to redeem!", "OK");
}

void PopupGiftReward::OnSuccess() {
  const float value = _rewardValue;
  if (_type == RewardType::Paypal) {
    if (auto* manager = GameManager::Instance()) {
      const CashLedger::Scope gift(CashLedger::Source::gift);
      manager->Set_PP(std::round(value * 100.f));
      manager->Fetch_PaypalCash();
      manager->AddValuesToAdvt();
    }
    engine::Log::Info("success called");
  }
  _onClose = nullptr;  // a decline of an earlier gift has nothing to do with this close
  Disappear();
  auto* play = PlayScene::Instance();
  if (Paypals* meter = play ? play->paypal : nullptr) meter->showRecievedvalue(value);
}

void PopupGiftReward::OnNoThanks() {
  if (GameStatics::Busy()) return;
  const bool cash = _type == RewardType::Paypal;
  _onClose = [cash, self = handleAs<PopupGiftReward>()] {
    engine::Log::Info("NO thanks Called");
    if (cash) EmptyFullGiftBar();
    // Declining a gift ends a pause in play: the moment an interstitial interrupts least.
    if (self) self->showInterStitial();
  };
  Disappear();
}

void PopupGiftReward::showInterStitial() {
  if (auto* ads = AdManager::Instance()) ads->ShowInterstitial(nullptr);
}

}  // namespace economy
