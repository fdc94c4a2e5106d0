/*
 * Fills the home screen once at start, then passes button presses on as scene changes, popups,
 * optional hooks or game manager calls. Awake has to come first, because Start reads the save data
 * it asks for. Every handler begins with the busy check, and manager calls go through Guarded, so
 * a failure there ends as a log line and the screen carries on.
 */
#include "shell/HomeScene.h"

#include <exception>
#include <functional>

#include "engine/core/Log.h"
#include "persistence/DataGameSave.h"
#include "persistence/KeptGameSave.h"
#include "shell/AdManager.h"
#include "shell/GameStatics.h"
#include "shell/GameManager.h"
#include "shell/PopupSetting.h"
#include "shell/Scenes.h"
#include "shell/ShellHooks.h"

using persistence::DataGameSave;
using persistence::KeptGameSave;

namespace shell {

namespace {
// The screen stays usable whatever goes wrong while it reaches the game manager.
void Guarded(const char* failureLine, const std::function<void(GameManager&)>& action) {
  try {
    GameManager* manager = GameManager::Instance();
    // A missing manager is turned into an exception so that it is logged by the same handler as a
    // failing action.
    if (!manager) throw std::runtime_error("no game manager");
    action(*manager);
  } catch (const std::exception& e) {
    engine::Log::Error("{}: {}", failureLine, e.what());
  }
}
}  // namespace

void HomeScene::Awake() { DataGameSave::CheckInit(); }

void HomeScene::Start() {
  if (bestScoreTxt) bestScoreTxt->text = std::to_string(DataGameSave::data->bestScore);
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
  // The two requests are guarded separately, so a failure in the first still lets the second run.
  Guarded("unable to feth payPal", [](GameManager& m) { m.Fetch_PaypalCash(); });
  Guarded("unable to feth Gems", [](GameManager& m) { m.Get_Gem(); });
}

void HomeScene::OnPlay() {
  if (GameStatics::Busy()) return;
  Scenes::ChangeScene(SceneName::Play, false);
}

void HomeScene::OnContinue() {
  if (GameStatics::Busy() || !KeptGameSave::IsKept()) return;
  // Set before the scene change is asked for, so the request is already in place when the play
  // scene comes up.
  KeptGameSave::continueRequested = true;
  Scenes::ChangeScene(SceneName::Play, false);
}

void HomeScene::OnSetting() {
  if (GameStatics::Busy()) return;
  PopupSetting::Show();
}

void HomeScene::OnShare() {
  if (GameStatics::Busy()) return;
  Guarded("Unable to lauch share page", [](GameManager& m) { m.shareApp(); });
}

void HomeScene::OnGem() {
  if (GameStatics::Busy() || !GameManager::FxOpen()) return;
  if (ShellHooks::showGemExchange) ShellHooks::showGemExchange();
}

void HomeScene::OnPaypal() {
  if (GameStatics::Busy()) return;
  if (ShellHooks::showPayPalWindow) ShellHooks::showPayPalWindow();
}

}  // namespace shell
