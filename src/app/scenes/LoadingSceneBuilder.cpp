/*
 * Builds the loading screen and, beside it, the objects that serve the whole run. Build draws the
 * backdrop, logo, bar and labels, then hands the bar and percent label to LoadingScene, which
 * drives them. BuildManagers then creates the managers, giving them the share texts, the settings
 * and the core configuration's address with its shipped fallback.
 */
#include "app/scenes/LoadingSceneBuilder.h"

#include <fstream>
#include <sstream>

#include "app/art/MenuArt.h"
#include "app/Settings.h"
#include "app/art/SoundArt.h"
#include "app/art/UiKit.h"
#include "fx/Cashbacks.h"
#include "engine/core/Log.h"
#include "fx/FxSdk.h"
#include "shell/AdManager.h"
#include "shell/GameManager.h"
#include "shell/LoadingScene.h"
#include "shell/ZelPlugin.h"
#include "shell/ZelServices.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using shell::AdManager;
using shell::GameManager;
using shell::LoadingScene;
using shell::ZelPlugin;
using shell::ZelServices;
using fx::Cashbacks;
using fx::FxSdk;
namespace c = ui::colors;

namespace {
constexpr Vec2 kLogoAt{0, 260};
constexpr float kBarY = -560;
constexpr float kBarHeight = 58;
constexpr float kTrackPadding = 14;

const char* kShareSubject = "Pipmerge";
const char* kShareMessage =
    "Drop dice, merge three of a kind and chain combos in Pipmerge! Can you beat my best score?";

// The core configuration shipped beside the game, the fallback when its address does not answer.
std::optional<std::string> ShippedCoreConfig() {
  // Reads the file whole and in binary mode, so its bytes arrive unchanged. If it can't be opened,
  // the error is logged and nullopt returned, and startup goes on without a fallback; an empty
  // file gives an empty string instead.
  const std::string path = std::string(PIPMERGE_ASSETS) + "/services/core_config.json";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("ZelServices: no built-in core configuration at {}", path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each manager but ZelPlugin gets an object of its own; ZelPlugin shares the one of ZelServices.
void BuildManagers() {
  GameObject* managers = GameObject::Create("GameManager");
  auto* manager = managers->AddComponent<GameManager>();
  manager->subject = kShareSubject;
  manager->message = kShareMessage;
  // The cash-reward engine and its bridge live for the whole run beside the game manager; the
  // bridge starts the engine once the publisher SDK reports the install's attribution.
  GameObject::Create("FxSdk")->AddComponent<FxSdk>(Settings::Current().fxDebug);
  GameObject::Create("Cashbacks")->AddComponent<Cashbacks>();
  GameObject::Create("AdManager")->AddComponent<AdManager>();
  SoundArt::AddSounds();
  GameObject* services = GameObject::Create("ZelServices");
  auto* zel = services->AddComponent<ZelServices>();
  // Both sources are only stored here; nothing is fetched at this point.
  zel->_urlCoreConfig = Settings::Current().coreConfigUrl;
  zel->_textAssetCoreConfig = ShippedCoreConfig();  // the loading screen starts its load
  services->AddComponent<ZelPlugin>();
}
}  // namespace

void LoadingSceneBuilder::Build() {
  GameObject* canvas = ui::Canvas("Loading Canvas");
  menu::Backdrop(canvas, 420, 1400, 0.35f);
  menu::Logo(canvas, kLogoAt, 1.1f);

  // The padding is added on both sides, so a bar at full width still leaves 14 units of track at
  // each end. The height works the same way: 58 + 28 = 86.
  const float trackWidth = LoadingScene::MAX_WIDTH_LOADING_BAR + kTrackPadding * 2;
  GameObject* track = ui::Node(canvas, "LoadingTrack", ui::kCentre, {0, kBarY}, {trackWidth, kBarHeight + kTrackPadding * 2});
  ui::Fill(track, "Back", ui::Rounded(96, 96, 40, Color(0, 0, 0, 0.35f), 4, Color(1, 1, 1, 0.25f)))->type =
      engine::ImageType::Sliced;
  // Anchored to the track's left edge with width 0, so it starts empty and grows rightwards.
  GameObject* bar = ui::Node(track, "LoadingBar", {0, 0.5f}, {kTrackPadding, 0}, {0, kBarHeight});
  // The corner radius of 29 is half the bar's height, which rounds its ends fully; change it
  // together with kBarHeight.
  ui::Fill(bar, "Fill", ui::Gradient(64, 64, Color::Rgb(255, 224, 102), Color::Rgb(255, 160, 0), 29))->type =
      engine::ImageType::Sliced;

  ui::Label(canvas, "Caption", "LOADING", 46, ui::kCentre, {0, kBarY + 100}, {700, 60}, c::kSoft);
  auto* percent = ui::Label(canvas, "LoadingText", "0%", 52, ui::kCentre, {0, kBarY - 100}, {700, 70});
  percent->outlineColor = Color(0, 0, 0, 0.35f);
  percent->outlineWidth = 4;

  auto* loading = canvas->AddComponent<LoadingScene>();
  loading->minLoadingTime = Settings::Current().minLoadingTime;
  loading->waitTimeAfterLoadingFinished = Settings::Current().waitTimeAfterLoadingFinished;
  loading->loadingBar = bar;
  loading->loadingProcessingText = percent;

  BuildManagers();
}
