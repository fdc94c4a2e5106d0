/*
 * Brings up the play screen: Awake makes the instance reachable, prepares the save data and starts
 * the ad SDK, then Start runs the optional start hook and asks for the banner.
 */
#include "shell/PlayScene.h"

#include "engine/core/Log.h"
#include "persistence/DataGameSave.h"
#include "shell/GameStatics.h"
#include "services/PublisherSdk.h"
#include "shell/AdManager.h"
#include "shell/ShellHooks.h"

using persistence::DataGameSave;

namespace shell {

void PlayScene::Awake() {
  RegisterSingleton();
  DataGameSave::CheckInit();
  // Nothing depends on the outcome; it is only logged.
  PublisherSdk::Instance().Initialize([] { engine::Log::Info("Init Ads Success"); },
                                      [](const PublisherError& error) {
                                        engine::Log::Error("Init Ads Failed: {}", error.ToString());
                                      });
}

void PlayScene::Start() {
  if (ShellHooks::playStarted) ShellHooks::playStarted();
  // Only the banner is guarded, so an ad failure cannot stop the screen.
  try {
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
  } catch (const std::exception& e) {
    engine::Log::Error("Unable To Show Banner Ad: {}", e.what());
  }
}

void PlayScene::OnPause() {
  // An unset pauseAllowed hook counts as permission; a set one can veto the pause.
  if (GameStatics::Busy() || (ShellHooks::pauseAllowed && !ShellHooks::pauseAllowed())) return;
  if (ShellHooks::showPause) ShellHooks::showPause();
}

}  // namespace shell
