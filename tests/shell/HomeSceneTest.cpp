// The home screen driven through the automation driver as a player would.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "economy/Gems.h"
#include "economy/PopupInvite.h"
#include "engine/platform/Audio.h"
#include "engine/ui/Button.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Pixels.h"
#include "persistence/DataGameSave.h"
#include "shell/GameStatics.h"
#include "shell/GameManager.h"
#include "shell/HomeScene.h"
#include "support/GameHarness.h"

using persistence::DataGameSave;
using shell::GameManager;
using shell::GameStatics;
using shell::HomeScene;
using economy::Gems;
using economy::PopupInvite;

namespace {

struct HomeSceneTest : GameHarness {
  void SetUp() override {
    GameHarness::SetUp();
    Ok("frames 1");
    DataGameSave::data->bestScore = 4321;
    Ok("scene Home");
    Ok("frames 1");
  }
};

TEST_F(HomeSceneTest, ShowsTheBestScore) {
  EXPECT_EQ(State()["bestScore"], 4321);
  auto* home = engine::GameObject::Find("Home Canvas")->GetComponent<HomeScene>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->bestScoreTxt->text, "4321");
}

// Every button of the screen is reached through the driver; while an animation runs each one
// does nothing, and the press says so.
TEST_F(HomeSceneTest, ButtonsActUnlessAnAnimationRuns) {
  const struct {
    const char* handler;
    const char* scene;
    nlohmann::json popups;
    size_t alerts;
  } cases[] = {{"HomeScene.OnPlay", "Play", nlohmann::json::array(), 0},
               {"HomeScene.OnSetting", "Home", {"PopupSetting"}, 0},
               {"HomeScene.OnShare", "Home", nlohmann::json::array(), 1},
               {"HomeScene.OnGem", "Home", {"PopupExchange"}, 0},
               {"HomeScene.OnPaypal", "Home", {"PopupPaypal"}, 0}};
  WaitForCashFeatures();  // the exchange opens only with them
  for (bool animating : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.handler) + (animating ? " while animating" : ""));
      Ok("scene Home");
      Ok("frames 1");
      GameStatics::IsAnimating = animating;
      const auto pressed = Run(std::string("press ") + c.handler);
      GameStatics::IsAnimating = false;
      EXPECT_EQ(pressed["ok"], true) << pressed.dump();
      EXPECT_EQ(pressed["busy"], animating) << "the press says when the busy flag made it do nothing";
      Ok("wait 0.5");
      auto state = State();
      EXPECT_EQ(state["scene"], animating ? "Home" : c.scene);
      EXPECT_EQ(state["popups"], animating ? nlohmann::json::array() : c.popups);
      EXPECT_EQ(state["alerts"].size(), animating ? 0 : c.alerts);
      if (!state["alerts"].empty()) Ok("alert ok");
    }
  }
}

// With a game to continue, CONTINUE, NEW GAME and the row of SETTINGS and SHARE beneath them
// stand clearly apart.
TEST_F(HomeSceneTest, TheButtonsOfAKeptGameStandClearOfEachOther) {
  DataGameSave::data->isTutorialDone = true;
  for (const char* line : {"press HomeScene.OnPlay", "wait 3", "drag tray 2,2", "wait 2", "press PlayScene.OnPause",
                           "wait 1", "press PopupSettingPlay.OnHome", "wait 3"})
    Ok(line);
  ASSERT_EQ(State()["keptGame"], true);
  const auto box = [](const char* handler) {
    engine::Button* button = engine::Button::FindByHandler(handler);
    EXPECT_NE(button, nullptr) << handler;
    return button ? button->transform().WorldBounds() : engine::Rect{};
  };
  const engine::Rect go = box("HomeScene.OnContinue"), fresh = box("HomeScene.OnPlay");
  constexpr float kClear = 24;  // reference pixels between two buttons one above the other
  EXPECT_GE(go.y - (fresh.y + fresh.h), kClear) << "CONTINUE above NEW GAME";
  for (const char* below : {"HomeScene.OnSetting", "HomeScene.OnShare"}) {
    const engine::Rect row = box(below);
    EXPECT_GE(fresh.y - (row.y + row.h), kClear) << "NEW GAME above " << below;
  }
}

// The captions of the settings popup's buttons are written in capitals, as every button's.
TEST_F(HomeSceneTest, TheSettingsButtonsCaptionsAreInCapitals) {
  Ok("press HomeScene.OnSetting");
  Ok("wait 1");
  int captions = 0;
  for (engine::Button* button : engine::Button::All()) {
    engine::GameObject* label = button->gameObject()->Child("Label");
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text || !label->activeInHierarchy() || !button->IsInteractable()) continue;
    ++captions;
    EXPECT_TRUE(std::none_of(text->text.begin(), text->text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        << text->text;
  }
  EXPECT_GE(captions, 2) << "HOW TO PLAY and INVITE FRIENDS";
}

// The desktop share sheet, from Home's share button and the invite popup's: the share text lands
// on the clipboard and a dialog in the window says so until the player answers it.
class HomeShare : public HomeSceneTest {
 protected:
  // The mean brightness of the driver's screenshot along its left edge, beside where the alert
  // dialog's card would lie: its shade darkens the whole screen.
  float EdgeBrightness() {
    const std::string file = DataFile("alert-shot.png");
    Ok("screenshot " + file);
    SDL_Surface* shot = engine::Pixels::ToArgb(IMG_Load(file.c_str()));
    EXPECT_NE(shot, nullptr);
    if (!shot) return 0;
    float sum = 0;
    int n = 0;
    for (int y = shot->h * 3 / 10; y < shot->h * 7 / 10; y += 4, ++n) {
      const engine::Color c = engine::Pixels::Get(shot, shot->w * 3 / 100, y);
      sum += (c.r + c.g + c.b) / 3;
    }
    SDL_FreeSurface(shot);
    return sum / static_cast<float>(n);
  }
};

TEST_F(HomeShare, ShareCopiesTheShareTextAndSaysSo) {
  const struct {
    const char* button;
    std::vector<const char*> before;
    std::function<std::string()> text;
  } shares[] = {
      {"HomeScene.OnShare", {}, [] { return GameManager::Instance()->message; }},
      {"PopupInvite.share",
       {"press HomeScene.OnSetting", "wait 1", "press PopupSetting.OnInvite", "wait 1"},
       [] { return engine::GameObject::Find("Popup Invite")->GetComponent<PopupInvite>()->message; }},
  };
  for (const auto& share : shares) {
    SCOPED_TRACE(share.button);
    for (const char* line : share.before) Ok(line);
    engine::Clipboard::SetText("");
    Ok(std::string("press ") + share.button);
    EXPECT_FALSE(share.text().empty());
    EXPECT_EQ(engine::Clipboard::GetText(), share.text());
    const auto alerts = State()["alerts"];
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["title"], "Share your app");
    EXPECT_EQ(alerts[0]["message"], "The text to share was copied to the clipboard.");
    const float shaded = EdgeBrightness();
    EXPECT_EQ(Run("press " + std::string(share.button))["ok"], false) << "the dialog takes the presses under it";
    Ok("alert ok");
    EXPECT_TRUE(State()["alerts"].empty());
    EXPECT_LT(shaded, 0.85f * EdgeBrightness()) << "the screenshot shows the dialog's shade as the window does";
  }
}

// The balance pills are the meters: the gem one follows the balance, the cash one shows only
// while the cash-reward engine runs.
struct HomeBalances : GameHarness {
  void Home() {
    Ok("wait 1.5");
    Ok("scene Home");
    Ok("wait 0.5");
  }
  engine::GameObject* Pill(const char* name) { return engine::GameObject::Find("Home Canvas")->FindChild(name); }
  // How far right of the screen's middle a pill's middle lies.
  float OffMiddle(const char* name) {
    const float middle = engine::GameObject::Find("Home Canvas")->transform().WorldBounds().Center().x;
    return Pill(name)->transform().WorldBounds().Center().x - middle;
  }
};

TEST_F(HomeBalances, TheGemPillFollowsTheBalanceAndTheCashPillShowsWithTheEngine) {
  WaitForCashFeatures();
  Home();
  ASSERT_NE(Pill("PaypalMeter"), nullptr);
  EXPECT_TRUE(Pill("PaypalMeter")->activeInHierarchy());
  EXPECT_EQ(State()["gems"], 500) << "a new player's starting gems";
  DataGameSave::data->Gem(620);
  Ok("wait 0.6");
  auto* gems = Pill("GemMeter")->GetComponentInChildren<Gems>();
  ASSERT_NE(gems, nullptr);
  EXPECT_EQ(gems->valueTxt->text, "620");
  EXPECT_LT(OffMiddle("GemMeter"), -100) << "the gem pill on the left";
  EXPECT_NEAR(OffMiddle("GemMeter"), -OffMiddle("PaypalMeter"), 0.5f) << "the two pills centred together";
  const engine::Rect gem = Pill("GemMeter")->transform().WorldBounds(), cash = Pill("PaypalMeter")->transform().WorldBounds();
  EXPECT_GT(cash.x - (gem.x + gem.w), 40) << "with room between them";
}

struct HomeBalancesWithoutCash : HomeBalances {
  void BeforeStart() override { UseUnreachableRuleServer(); }
};

TEST_F(HomeBalancesWithoutCash, TheCashPillIsHidden) {
  Home();
  ASSERT_NE(Pill("PaypalMeter"), nullptr);
  EXPECT_FALSE(Pill("PaypalMeter")->activeInHierarchy());
  EXPECT_TRUE(Pill("GemMeter")->activeInHierarchy());
  EXPECT_NEAR(OffMiddle("GemMeter"), 0, 0.5f) << "the gem pill alone, centred";
}

}  // namespace

// Home's buttons click as the popups' buttons do.
TEST_F(HomeSceneTest, EveryButtonClicks) {
  const struct {
    const char* handler;
    const char* after;  // back to a bare Home screen
  } presses[] = {{"HomeScene.OnSetting", "press PopupSetting.OnClose"}, {"HomeScene.OnShare", "alert ok"},
                 {"HomeScene.OnPlay", nullptr}};
  for (const auto& p : presses) {
    SCOPED_TRACE(p.handler);
    Ok("wait 1");
    const size_t before = engine::Audio::RecentPlays().size();
    Ok(std::string("press ") + p.handler);
    const auto& plays = engine::Audio::RecentPlays();
    ASSERT_GT(plays.size(), before);
    EXPECT_EQ(plays[before].clip, "BtnClicked");
    if (p.after) {
      Ok("wait 1");
      Ok(p.after);
    }
  }
}
