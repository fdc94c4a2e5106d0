// The gem and cash meters on the play screen: their start, fills, counts and the balance
// they share through the player model.
#include "economy/Gems.h"
#include "economy/Paypals.h"
#include "economy/PopupGiftReward.h"
#include "engine/platform/SaveWriter.h"
#include "persistence/DataGameSave.h"
#include "shell/GameManager.h"
#include "shell/PlayScene.h"
#include "support/GameHarness.h"

using persistence::DataGameSave;
using persistence::Meter;
using shell::PlayScene;
using economy::Gems;
using economy::Paypals;
using economy::PopupGiftReward;

namespace {

class Meters : public GameHarness {
 protected:
  // The play screen for a player holding these balances, once the cash features are open
  // (unless the rule server cannot be reached).
  void Play(int32_t gems, float cents) {
    DataGameSave::CheckInit();
    DataGameSave::data->isTutorialDone = true;
    DataGameSave::data->gem = gems;
    DataGameSave::data->paypal = cents;
    if (Settings::Current().ruleServer == "embedded") WaitForCashFeatures();
    Ok("scene Play");
    Ok("frames 2");
  }
  Gems* Gem() { return PlayScene::Instance()->gem; }
  Paypals* Cash() { return PlayScene::Instance()->paypal; }
  template <class Meter>
  void CheckFill(Meter* meter) {
    SCOPED_TRACE(meter->gameObject()->name());
    auto width = [meter] { return meter->progressImg->transform().size().x; };
    const float max = meter->MAX_WIDTH;
    meter->Percent(130);
    Ok("wait 0.5");
    EXPECT_FLOAT_EQ(meter->Percent(), 100);
    EXPECT_FLOAT_EQ(width(), max);
    meter->Percent(0);
    Ok("wait 0.5");
    meter->Percent(40);
    Ok("wait 0.1");
    EXPECT_LT(width(), max * 0.4f) << "still filling";
    meter->Percent(80);
    Ok("frames 1");
    EXPECT_GE(width(), max * 0.4f) << "the new fill starts at 40";
    Ok("wait 0.5");
    EXPECT_FLOAT_EQ(width(), max * 0.8f);
  }
  // A second gem meter, as a popup header carries.
  Gems* HeaderCopy() {
    auto* copy = engine::GameObject::Create("Header Gem", Gem()->gameObject()->parent())->AddComponent<Gems>();
    copy->valueTxt = engine::GameObject::Create("Value", copy->gameObject())->AddComponent<engine::Text>();
    Ok("frames 1");
    return copy;
  }
};

TEST_F(Meters, AGemMeterGivesAPlayerWithoutGemsTheStartingFiveHundred) {
  for (int32_t stored : {0, -40}) {
    SCOPED_TRACE(stored);
    Play(stored, 0);
    EXPECT_EQ(State()["gems"], 500);
    EXPECT_EQ(Gem()->valueTxt->text, "500");
    TearDown();
    SetUp();
  }
}

TEST_F(Meters, SpendingThroughValueStoresSavesAndMovesEveryGemMeter) {
  Play(100, 0);
  Gems* copy = HeaderCopy();
  Gem()->Value(Gem()->Value() - 30);
  EXPECT_EQ(Gem()->Value(), 0);
  Ok("wait 1");
  EXPECT_EQ(State()["gems"], 70);
  EXPECT_EQ(Gem()->valueTxt->text, "70");
  EXPECT_EQ(copy->valueTxt->text, "70");
  engine::SaveWriter::Wait();  // the save writer has written what it was handed
  DataGameSave::data.reset();
  DataGameSave::isInitLocal = false;
  DataGameSave::CheckInit();
  EXPECT_EQ(DataGameSave::data->Gem(), 70) << "saved";
}

TEST_F(Meters, AFillIsCappedAndANewWriteRestartsFromTheStoredOldValue) {
  Play(100, 0);
  CheckFill(Gem());
  CheckFill(Cash());
}

TEST_F(Meters, ACashMeterCountsChangesInDollarsAndIgnoresTheAmountItShows) {
  Play(100, 500);
  EXPECT_EQ(Cash()->valueTxt->text, "$5");
  bool done = false;
  Cash()->UpdateValue(500, [&] { done = true; });
  Ok("wait 1");
  EXPECT_FALSE(done);
  DataGameSave::data->Paypal(700);
  Ok("wait 0.2");
  const std::string midway = Cash()->valueTxt->text;
  EXPECT_TRUE(midway > "$5" && midway < "$7") << midway;
  Ok("wait 0.4");
  EXPECT_EQ(Cash()->valueTxt->text, "$7");
  EXPECT_EQ(State()["cashCents"], 700);
}

TEST_F(Meters, TheCashMeterShowsTheLargestBalanceToTheCent) {
  Play(100, 9999999);
  EXPECT_EQ(Cash()->valueTxt->text, "$99999.99");
  DataGameSave::data->Paypal(1234567);
  Ok("wait 1");
  EXPECT_EQ(Cash()->valueTxt->text, "$12,346") << "counted to the new balance, whole dollars above $1,000";
}

class MetersWithoutCash : public Meters {
  void BeforeStart() override { UseUnreachableRuleServer(); }
};

TEST_F(MetersWithoutCash, TheCashMeterHidesAndTheGemMeterShowsTheStoredBalance) {
  Play(100, 500);
  EXPECT_FALSE(Cash()->image->enabled());
  EXPECT_FALSE(Cash()->valueTxt->gameObject()->activeSelf());
  // The play interface is shown again as the play screen starts; the closed engine's gem
  // counter reads 0, which is not the player's balance.
  EXPECT_EQ(Gem()->valueTxt->text, "100");
  EXPECT_EQ(HeaderCopy()->valueTxt->text, "100");
}

TEST_F(Meters, AFullCashMeterOpensTheGiftOnlyOnThePlayScreen) {
  Play(100, 0);
  Cash()->Percent(60);
  Ok("press Paypals.OnClick");
  Ok("wait 1");
  EXPECT_EQ(State()["popups"], nlohmann::json::array({"PopupPaypal"})) << "not full: the cash-out, no gift";
  Ok("press PopupPaypal.OnClose");
  Ok("wait 1");
  Cash()->Percent(100);
  Ok("press Paypals.OnClick");
  Ok("wait 1");
  EXPECT_EQ(State()["popups"], nlohmann::json::array({"PopupGiftReward"})) << "the gift alone";
  Ok("press PopupGiftReward.OnNoThanks");
  Ok("wait 1");

  // The same full meter carried into another scene.
  Cash()->gameObject()->SetParent(nullptr, true);
  Cash()->gameObject()->DontDestroyOnLoad();
  Paypals* carried = Cash();
  Ok("scene Loading");
  Ok("frames 2");
  carried->OnClick();
  Ok("wait 1");
  EXPECT_FALSE(PopupGiftReward::_Instance);
  EXPECT_TRUE(State()["popups"].empty());
}

// During play the meters lead to the cash-out and the exchange, as the home screen's do, while
// the cash features are open.
TEST_F(Meters, OnThePlayScreenTheMetersOpenTheCashOutAndTheExchange) {
  Play(100, 250);
  for (const char* meter : {"Paypals.showPayPalWindow", "Gems.showGemExchange"}) {
    SCOPED_TRACE(meter);
    const std::string popup = meter[0] == 'P' ? "PopupPaypal" : "PopupExchange";
    Ok(std::string("press ") + meter);
    Ok("wait 1");
    EXPECT_EQ(State()["popups"], nlohmann::json::array({popup}));
    Ok("press " + popup + ".OnClose");
    Ok("wait 1");
    EXPECT_TRUE(State()["popups"].empty());
  }
}

TEST_F(MetersWithoutCash, WhileTheCashFeaturesAreClosedTheGemMeterOpensNothing) {
  Play(100, 0);
  Ok("press Gems.showGemExchange");
  Ok("wait 1");
  EXPECT_TRUE(State()["popups"].empty());
  EXPECT_EQ(Run("press Paypals.showPayPalWindow")["ok"], false) << "the cash meter is hidden";
}

TEST_F(Meters, TheTutorialsScreenIsAPlayScreenForTheCashMeter) {
  Play(100, 0);
  Ok("scene Tutorial");  // a finished player: the game goes on at once
  Ok("frames 2");
  Cash()->Percent(100);
  Ok("press Paypals.OnClick");
  Ok("wait 1");
  EXPECT_EQ(State()["popups"], nlohmann::json::array({"PopupGiftReward"}));
}

}  // namespace
