/*
 * Sells power-ups for gems or for a watched video. Show picks the mode and records it in ad;
 * TakeItem wraps counting, delivery and closing in one action, which Transact runs after the gems
 * are paid or hands to the video call.
 */
#include "puzzle/PopupPowerUp.h"

#include <string>

#include "economy/Gems.h"
#include "economy/rewardStatus.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeAlert.h"
#include "persistence/DataGameSave.h"
#include "persistence/GemLedger.h"
#include "puzzle/GeneratePieces.h"
#include "shell/PlayScene.h"

using persistence::DataGameSave;
using persistence::GemLedger;
using shell::GameStatics;
using shell::PlayScene;
using shell::PopupOf;
using economy::Gems;
using economy::rewardStatus;

namespace puzzle {

namespace {
int GemBalance() {
  // Must come first, since data is dereferenced without a null check.
  DataGameSave::CheckInit();
  return DataGameSave::data->Gem();
}

void SetActive(const std::vector<engine::GameObject*>& objects, bool active) {
  for (engine::GameObject* o : objects)
    if (o) o->SetActive(active);
}
}  // namespace

void PopupPowerUp::Show() {
  PopupPowerUp* popup = CheckInstance();
  // A second Show while the popup is open does nothing; Disable and Closed both clear the flag, or
  // it could not open again.
  if (!popup || popup->isShown) return;
  popup->isShown = true;
  popup->Appear();
  if (popupCounter <= 0)
    popup->showDiamond();
  else
    popup->showVideo();
}

void PopupPowerUp::showDiamond() {
  // With a price of 500, a balance of 499 switches to video and 500 stays with gems.
  if (GemBalance() < value) {
    showVideo();
    return;
  }
  SetActive(DiamondModeShow, true);
  for (engine::Text* label : text)
    if (label) label->text = std::to_string(value);
  SetActive(videos, false);
  ad = false;
}

void PopupPowerUp::showVideo() {
  ad = true;
  SetActive(DiamondModeShow, false);
  SetActive(videos, true);
}

void PopupPowerUp::OnItem_1() { TakeItem(PowerUpType::Bomb); }
void PopupPowerUp::OnItem_2() { TakeItem(PowerUpType::Vertical); }
void PopupPowerUp::OnItem_3() { TakeItem(PowerUpType::Horizontal); }

void PopupPowerUp::TakeItem(PowerUpType type) {
  if (GameStatics::Busy()) return;
  // The action may run after the popup is gone: the item is still delivered, and only the closing
  // depends on the handle.
  Transact([self = handleAs<PopupPowerUp>(), type] {
    ++popupCounter;
    if (auto* generator = GeneratePieces::Instance()) generator->GeneratePowerup(type);
    if (self) self->Disable();
  });
}

void PopupPowerUp::Transact(std::function<void()> action) {
  if (ad) {
    if (!engine::Network::IsReachable())
      engine::NativeAlert::Show("No Internet", "Connect to the internet and try again", "OK");
    // Asked even without a connection: the SDK then reports a playback error.
    rewardStatus::Watch(std::move(action), VIDEO_PLACEMENT);
    return;
  }
  // Read again at the moment of payment, as the balance may have changed since the popup chose its
  // mode.
  const int balance = GemBalance();
  if (balance < value) {
    engine::Log::Error("No Available Gem Balance! your Balance is {}", balance);
    return;
  }
  auto* play = PlayScene::Instance();
  {
    // Lives just for this block, so the gem change happens under the powerUp source and the action
    // runs outside it.
    const GemLedger::Scope bought(GemLedger::Source::powerUp);
    if (Gems* meter = play ? play->gem : nullptr) {
      meter->Value(-value);
    } else {
      // Without a gem meter the new balance is written and saved directly: 1200 gems at a price of
      // 500 leave 700.
      DataGameSave::data->Gem(balance - value);
      DataGameSave::SaveToLocal();
    }
  }
  action();
}

void PopupPowerUp::Disable() {
  PopupOf::Disable();
  isShown = false;
}

void PopupPowerUp::Closed() {
  isShown = false;
  PopupOf::Closed();
}

}  // namespace puzzle
