#include "economy/Paypals.h"

#include <cmath>

#include "economy/CurrencyHelper.h"
#include "economy/MeterMotion.h"
#include "economy/PopupGiftReward.h"
#include "economy/PopupPaypal.h"
#include "persistence/DataGameSave.h"
#include "shell/GameManager.h"
#include "shell/GameStatics.h"
#include "shell/Scenes.h"

using persistence::CashMeters;
using persistence::DataGameSave;
using shell::GameManager;
using shell::GameStatics;
using shell::SceneName;
using shell::Scenes;

namespace economy {

namespace {
float StoredCents() {
  DataGameSave::CheckInit();
  return DataGameSave::data->Paypal();
}
}  // namespace

void Paypals::Awake() { _originScale = transform().localScale.x; }

void Paypals::OnEnable() {
  CashMeters::Join(this);
  if (!GameManager::FxOpen()) {
    if (image) image->SetEnabled(false);
    if (valueTxt) valueTxt->gameObject()->SetActive(false);
    return;
  }
  _currentValue = StoredCents();
  if (valueTxt) valueTxt->text = "$" + CurrencyHelper::ToGeneralString(CurrencyHelper::Dollars(_currentValue));
}

void Paypals::OnDisable() { CashMeters::Leave(this); }

void Paypals::Start() {
  _currentValue = StoredCents();
  if (valueTxt) valueTxt->text = "$" + CurrencyHelper::ConvertToThousandString(CurrencyHelper::Dollars(_currentValue));
}

void Paypals::Percent(float value) { MeterMotion::SetPercent(_percent, value, progressImg, MAX_WIDTH); }

void Paypals::UpdateValue(float value, std::function<void()> onDone) {
  if (value == _currentValue) return;
  const float old = _currentValue;
  _currentValue = value;
  MeterMotion::Punch(gameObject(), _originScale);
  MeterMotion::Count(
      valueTxt, old, value,
      [](float step) { return "$" + CurrencyHelper::ConvertToThousandString(CurrencyHelper::Dollars(std::round(step))); },
      std::move(onDone));
}

void Paypals::showRecievedvalue(float val) {
  if (!part) return;
  part->SetActive(true);
  if (newtext) newtext->text = "$" + CurrencyHelper::ToGeneralString(val);
  // Drops the pending hide of an earlier badge, so a new amount gets its full 3.5 seconds.
  engine::Tweens::Cancel(part);
  // The delay is tied to the badge, not to this component, hence the handle check before hiding.
  engine::Tweens::DelayedCall(BADGE_SECONDS, [self = handleAs<Paypals>()] { if (self) self->hide(); }, part);
}

void Paypals::hide() {
  if (part) part->SetActive(false);
}

void Paypals::OnClick() {
  // The play screen as the scene switcher knows it: the tutorial's scene counts, since the first
  // game goes on there.
  // The gift is the cash-reward engine's: a touch asks it, as the full gift bar does.
  if (progressImg && _percent >= PERCENTAGE_TO_CHECK && Scenes::Current == SceneName::Play)
    PopupGiftReward::ShowCash(PopupGiftReward::AskCash());
}

void Paypals::showPayPalWindow() {
  // A popup on its way (the gift a full meter's touch opened, say) goes first.
  if (!GameStatics::Busy() && GameManager::FxOpen()) PopupPaypal::Show();
}

}  // namespace economy
