#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "engine/core/Time.h"
#include "persistence/DataGameSave.h"
#include "shell/CashBridge.h"
#include "shell/GameManager.h"
#include "support/GameHarness.h"

using persistence::DataGameModel;
using persistence::DataGameSave;
using shell::CashBridge;
using shell::CountdownViews;
using shell::GameManager;

namespace {

// The cash-reward engine's bridge as the game manager sees it: fixed answers, recorded calls.
struct FakeBridge : CashBridge {
  float cash = 0;
  std::map<std::string, float> counters;
  std::vector<float> collected;
  FakeBridge() { SetInstance(this); }
  ~FakeBridge() { SetInstance(nullptr); }
  float GetCash() override { return cash; }
  float GetAchievement(const std::string& name) override { return counters[name]; }
  void SetAchievementValue(const std::string& name, float value) override { counters[name] = value; }
  void CollectCashAmount(float amount) override { collected.push_back(amount); }
};

// The wall clock stands still at whole seconds, moved on only where a test says so.
const auto kStart = std::chrono::system_clock::from_time_t(1767225600);

struct GameManagerTest : GameHarness {
  int awaySeconds = 0;
  void BeforeStart() override { engine::WallClock::Freeze(kStart + std::chrono::seconds(awaySeconds)); }
  void SetUp() override {
    GameHarness::SetUp();
    Ok("frames 1");  // the manager's start restores the countdowns
    // The game's own bridge stands aside: these cases give the manager a fake one or none.
    CashBridge::SetInstance(nullptr);
  }
  GameManager& Manager() { return *GameManager::Instance(); }
  // The texts the PayPal popups would show, and the cells told that a countdown ended.
  std::vector<std::string> shortTexts, longTexts;
  std::vector<int> ended;
  void OpenPaypalViews(bool list = true) {
    CountdownViews& views = Manager().paypalViews;
    if (list) views.list = Manager().handleAs<engine::Component>();
    views.congratulation = Manager().handleAs<engine::Component>();
    views.updateOrderDeliveryTimeText = [this](int, const std::string& t) { shortTexts.push_back(t); };
    views.updateProcessText = [this](const std::string& t, int) { longTexts.push_back(t); };
    views.checkLogic = [this](int index) { ended.push_back(index); };
  }
};

TEST_F(GameManagerTest, CountdownTexts) {
  const struct {
    int seconds;
    const char *shortText, *longText;
  } cases[] = {{259200, "72:00:00", "72 : 00 : 00"}, {259199, "71:59:59", "71 : 59 : 59"},
               {3661, "01:01:01", "01 : 01 : 01"}, {0, "00:00:00", "00 : 00 : 00"},
               {360000, "100:00:00", "100 : 00 : 00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameManager::ShortTimeText(c.seconds), c.shortText);
    EXPECT_EQ(GameManager::LongTimeText(c.seconds), c.longText);
  }
}

// A new order shows its texts at once and counts once a second; starting the slot again while
// its routine runs changes nothing, not even the seconds.
TEST_F(GameManagerTest, NewOrderCountsDownOnceASecond) {
  OpenPaypalViews();
  Manager().StartDuration_Paypal(2, 259200);
  EXPECT_EQ(shortTexts, std::vector<std::string>{"72:00:00"});
  EXPECT_EQ(longTexts, std::vector<std::string>{"72 : 00 : 00"});
  Ok("frames 61");
  EXPECT_EQ(shortTexts.back(), "71:59:59");
  EXPECT_EQ(longTexts.back(), "71 : 59 : 59");

  Manager().StartDuration_Paypal(2, 50);
  EXPECT_EQ(Manager().paypal_duration.at(2), 259199);
  Ok("frames 60");
  EXPECT_EQ(Manager().paypal_duration.at(2), 259198);  // one routine, not two
  EXPECT_EQ(Manager().exchange_duration.at(2), -1);    // the other kind is untouched

  Manager().RemoveCoroutine_Paypal(2);
  Ok("frames 120");
  EXPECT_EQ(Manager().paypal_duration.at(2), 259198);
}

// Saved with 100 seconds left; the game comes back some time later. A countdown that has run
// out resumes at 0 and ends on its first tick, telling the list's cell only if the list is open.
TEST_F(GameManagerTest, CountdownsResumeByTheTimeAway) {
  const struct {
    int away, resumed;
    bool listOpen;
  } cases[] = {{30, 70, true}, {200, 0, false}, {200, 0, true}, {0, 100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("away " + std::to_string(c.away) + (c.listOpen ? ", list open" : ", list closed"));
    awaySeconds = 0;
    Restart();
    Ok("frames 1");
    Manager().RemoveCoroutine_Paypal(1);  // as a new order does
    Manager().StartDuration_Paypal(1, 100);
    Ok("app pause");
    awaySeconds = c.away;
    Restart();
    Ok("frames 1");
    EXPECT_EQ(Manager().paypal_duration.at(1), c.resumed);
    EXPECT_EQ(DataGameSave::data->paypalCurrentTime[1], c.resumed);
    EXPECT_EQ(Manager().paypal_duration.at(0), -1);
    ended.clear();
    OpenPaypalViews(c.listOpen);
    Ok("frames 60");
    if (c.resumed == 0) {
      EXPECT_EQ(Manager().paypal_duration.at(1), 0);
      EXPECT_FALSE(Manager().coroutine_paypal.contains(1));
      EXPECT_EQ(ended, c.listOpen ? std::vector<int>{1} : std::vector<int>{});
    } else {
      EXPECT_EQ(Manager().paypal_duration.at(1), c.resumed - 1);
      EXPECT_TRUE(ended.empty());
    }
  }
}

// Each save point copies the countdowns into the model and writes the save file.
TEST_F(GameManagerTest, PauseFocusLossAndQuitSaveTheCountdowns) {
  for (const char* notice : {"app pause", "app focus-lost", "app quit"}) {
    SCOPED_TRACE(notice);
    Restart();
    Ok("frames 1");
    Manager().StartDuration_Exchange(3, 500);
    Manager().StartDuration_Paypal(0, 40);
    Ok(notice);
    Restart();
    Ok("frames 1");
    EXPECT_EQ(Manager().exchange_duration.at(3), 500);
    EXPECT_EQ(Manager().paypal_duration.at(0), 40);
    Manager().Reset_Exchange(3);
    Manager().RemoveCoroutine_Exchange(3);
    Manager().RemoveCoroutine_Paypal(0);
    Manager().Reset_Paypal(0);
    Ok(notice);
  }
}

// Balances come from the bridge only while it is there; negative answers change nothing, and
// cash is rounded to whole cents.
TEST_F(GameManagerTest, BalancesFollowTheBridge) {
  DataGameModel& model = *DataGameSave::data;
  model.Paypal(500);
  model.Gem(7);
  Manager().Fetch_PaypalCash();
  Manager().Get_Gem();
  EXPECT_FLOAT_EQ(model.Paypal(), 500);
  EXPECT_EQ(model.Gem(), 7);

  FakeBridge bridge;
  const struct {
    bool fxOpen;
    float cash, gemCounter;
    int gemPref;
    float paypal;
    int gem;
  } cases[] = {{true, 1234.567f, 81.9f, 3, 1234.57f, 81},
               {false, 12.5f, 81.9f, 3, 12.5f, 3},
               {true, -1, -5, 3, 12.5f, 3}};
  for (const auto& c : cases) {
    Manager().isFxOpen = c.fxOpen;
    bridge.cash = c.cash;
    bridge.counters["gem"] = c.gemCounter;
    engine::Prefs::SetInt("VLX_Gem", c.gemPref);
    Manager().Fetch_PaypalCash();
    Manager().Get_Gem();
    EXPECT_FLOAT_EQ(model.Paypal(), c.paypal);
    EXPECT_EQ(model.Gem(), c.gem);
  }
  // Coming back to the game pulls the cash balance again.
  for (const char* notice : {"app focus-gained", "app resume"}) {
    bridge.cash += 100;
    Ok(notice);
    EXPECT_FLOAT_EQ(model.Paypal(), bridge.cash) << notice;
  }
}

// Gems go to the preference without the engine and to its counter with it; 0 goes nowhere.
// Cash is collected only through a bridge.
TEST_F(GameManagerTest, GemsAndCashGoOut) {
  Manager().Set_PP(150);  // no bridge: nothing to collect into
  FakeBridge bridge;
  const struct {
    bool fxOpen;
    int value, pref;
    float counter;
  } cases[] = {{false, 0, 11, 22}, {true, 0, 11, 22}, {false, 40, 40, 22}, {true, 60, 11, 60}};
  for (const auto& c : cases) {
    engine::Prefs::SetInt("VLX_Gem", 11);
    bridge.counters["gem"] = 22;
    Manager().isFxOpen = c.fxOpen;
    Manager().Set_Gem(c.value);
    EXPECT_EQ(engine::Prefs::GetInt("VLX_Gem", 0), c.pref);
    EXPECT_FLOAT_EQ(bridge.counters["gem"], c.counter);
  }
  Manager().Set_PP(250);
  EXPECT_EQ(bridge.collected, std::vector<float>{250});
}

TEST_F(GameManagerTest, AdvertCountersOfPaypalSlots) {
  engine::Prefs::SetInt("VLX_Paypal_item3", 1);
  engine::Prefs::SetInt("VLX_Paypal_item5", 1);
  engine::Prefs::SetInt("VLX_Paypal_item1", 2);
  engine::Prefs::SetInt("VLX_Paypal_item_video3", 2);
  Manager().AddValuesToAdvt();
  EXPECT_EQ(engine::Prefs::GetInt("VLX_Paypal_item_video3", 0), 3);
  EXPECT_FALSE(engine::Prefs::HasKey("VLX_Paypal_item_video5"));
  EXPECT_FALSE(engine::Prefs::HasKey("VLX_Paypal_item_video1"));

  engine::Prefs::SetInt("VLX_Paypal_item_video3", 4);
  EXPECT_EQ(Manager().GetCellAdvtValue("VLX_Paypal_item_video3"), 4);
  EXPECT_EQ(engine::Prefs::GetInt("VLX_Paypal_item_video3", -1), 0);
  EXPECT_EQ(Manager().GetCellAdvtValue("VLX_Paypal_item_video9"), 0);
}

TEST_F(GameManagerTest, AdvertEventsReachAnalytics) {
  Manager().ONSendInterstitialShowEvent();
  Manager().ONSendRewardVideoClickEvent();
  Manager().OnVideoAdClickedEvent();
  Manager().OnShowRewardedVideoEvent();
  std::ifstream file(DataFile("analytics.jsonl"));
  std::vector<std::pair<std::string, std::string>> seen;
  for (std::string line; std::getline(file, line);) {
    auto event = nlohmann::json::parse(line);
    if (event["event"] != "ad") continue;
    EXPECT_EQ(event["params"]["action"], "show");
    EXPECT_EQ(event["params"]["adType"], "rewarded video");
    seen.emplace_back(event["params"]["network"], event["params"]["placement"]);
  }
  const std::vector<std::pair<std::string, std::string>> expected = {{"Interstitial", "InterStitial-Success"},
                                                                     {"Rewarded-Click", "Rewarded-Clicked"},
                                                                     {"Interstitial-Click", "Interstitial-Clicked"},
                                                                     {"Rewarded", "Rewarded-Success"}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
