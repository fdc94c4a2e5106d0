#include "app/GameSetup.h"

#include <cmath>

#include "app/scenes/KeyboardShortcuts.h"
#include "app/RuleServerSetup.h"
#include "app/art/UiKit.h"
#include "app/scenes/SceneRegistry.h"
#include "app/Settings.h"
#include "engine/platform/Audio.h"
#include "engine/backend/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Http.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SaveWriter.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/backend/WindowBackend.h"
#include "persistence/DataGameSave.h"
#include "persistence/KeptGameSave.h"
#include "persistence/EncryptionHelper.h"
#include "services/LocalPublisherSdk.h"
#include "economy/EconomyHooks.h"
#include "engine/ui/AlertDialog.h"
#include "puzzle/PuzzleHooks.h"

using persistence::EncryptionHelper;
using economy::EconomyHooks;
using puzzle::PuzzleHooks;

void GameSetup::Start(bool headless, const std::string& firstScene) {
  if (headless) {
    // Screenshots are made at the window's size.
    engine::Screen::width = static_cast<int>(std::lround(1080 * Settings::Current().windowScale));
    engine::Screen::height = static_cast<int>(std::lround(1920 * Settings::Current().windowScale));
    // An open alert shows as the window's dialog: screenshots draw it and presses meet it.
    engine::AlertDialog::Enable();
  }
  engine::Prefs::Load();
  const Settings& settings = Settings::Current();
  if (!settings.cipherSalt.empty()) EncryptionHelper::defaultSalt = settings.cipherSalt;
  if (!settings.cipherPassphrase.empty()) EncryptionHelper::passphrase = settings.cipherPassphrase;
  RuleServerSetup::Start(engine::DataDir::Path());
  // Headless, nobody is there to close an advert: it ends by itself as the driver says.
  PublisherSdk::Install(std::make_shared<LocalPublisherSdk>(
      settings.mediaSource, LocalAdvertSettings{settings.advertSeconds, settings.advertLoadSeconds, headless}));
  PuzzleHooks::Subscribe();
  EconomyHooks::Subscribe();
  SceneRegistry::RegisterAll();
  KeyboardShortcuts::Install();
  // The first scene is built before the first frame, as the engine opens a build's first scene.
  engine::SceneManager::LoadScene(firstScene);
  engine::SceneManager::ApplyPendingLoad();
}

int GameSetup::RunWindow() {
  engine::WindowBackend window;
  if (!window.Open(Settings::Current().windowScale / 0.5f, "Pipmerge", true)) return 1;
  // The bars beside the portrait screen on a wider window continue the screen's own background.
  window.renderer().letterboxColor = ui::colors::kNight;
  bool shown = false;
  while (window.RunFrame() && !engine::Engine::QuitDelivered()) {
    if (shown) continue;
    shown = true;
    WindowShown();
  }
  window.Close();
  Shutdown();
  return 0;
}

void GameSetup::WindowShown() {
  engine::Log::Info("window shown");  // start-up time is measured up to here
  // Probing the sound hardware takes tens of milliseconds: done once the window shows. Music
  // chosen before then starts as the device opens.
  engine::Audio::OpenDevice();
  engine::Haptics::OpenDevice();  // a rumbler, where the machine has one, for the vibration toggle
}

void GameSetup::Shutdown() {
  // The game saves its model when it hears the quit notice; a closed window or the end of the
  // driver's input has not always delivered it yet.
  if (!engine::Engine::QuitDelivered()) {
    engine::Engine::PostNotice(engine::AppNotice::Quit);
    engine::Engine::Frame(0);
  }
  engine::Prefs::Save();
  engine::SaveWriter::Stop();
  // Closing our connections first: the embedded server's workers otherwise wait out the idle
  // keep-alive time of each one before the server can stop, and quitting took seconds.
  engine::Http::Reset();
  RuleServerSetup::Stop();
}
