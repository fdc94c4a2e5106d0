/*
 * Shows the cash-out amount, restarts the processing countdown of its slot and, on OK, brings the
 * popups behind it up to date. The cash-out list, if one exists, is initialised again with the
 * kept slot index. On the play scene an existing gift popup is also closed and the cash meter
 * emptied.
 */
#include "economy/PopupCongratulationPaypal.h"

#include "economy/CurrencyHelper.h"
#include "economy/GameConstants.h"
#include "economy/Paypals.h"
#include "economy/PopupGiftReward.h"
#include "economy/PopupPaypal.h"
#include "engine/core/SceneManager.h"
#include "shell/GameStatics.h"
#include "shell/PlayScene.h"
#include "shell/SceneName.h"

using shell::GameManager;
using shell::GameStatics;
using shell::PlayScene;
using shell::SceneName;
using shell::SceneNameText;

namespace economy {

void PopupCongratulationPaypal::Show(float balanceReward, int index) { Open(balanceReward, index); }

void PopupCongratulationPaypal::Init(float balanceReward, int index) {
  _index = index;
  if (paypalTxt) paypalTxt->text = "$" + CurrencyHelper::ConvertToThousandString(balanceReward);
  if (GameManager* manager = GameManager::Instance()) {
    manager->RemoveCoroutine_Paypal(index);
    manager->StartDuration_Paypal(index, GameConstants::paypal_processing_duration);
  }
}

void PopupCongratulationPaypal::OnOK() {
  if (GameStatics::Busy()) return;
  _onClose = nullptr;
  PopupPaypal* list = PopupPaypal::Existing();
  // The flag is set only when there is a list, and before Disappear, which is the call it is meant
  // for.
  if (list) DisappearIgnoreNextAppear = true;
  Disappear();
  if (list) list->Init(_index);
  if (engine::SceneManager::ActiveScene() != SceneNameText(SceneName::Play)) return;
  if (PopupGiftReward* gift = PopupGiftReward::Existing()) {
    PlayScene* play = PlayScene::Instance();
    // The meter is emptied only along with a gift popup; without one its percent stays as it was.
    if (play && play->paypal) play->paypal->Percent(0);
    gift->Disable();
  }
}

}  // namespace economy
