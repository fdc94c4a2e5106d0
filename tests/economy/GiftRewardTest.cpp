// The gift popup as a player meets it: which verdicts open it, its cash and gem looks, two gift
// objects becoming one, and the two small balance components.
#include <cmath>
#include <fstream>
#include <string>

#include "app/art/RewardArt.h"
#include "economy/CurrencyHelper.h"
#include "economy/Gems.h"
#include "economy/PopupGiftReward.h"
#include "economy/fetchValueForced.h"
#include "economy/rewardStatus.h"
#include "economy/itemDestroyer.h"
#include "economy/Paypals.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "persistence/DataGameSave.h"
#include "puzzle/GameStats.h"
#include "puzzle/ProgressBars.h"
#include "shell/PlayScene.h"
#include "support/GameHarness.h"

using persistence::DataGameSave;
using shell::PlayScene;
using shell::Popups;
using fx::CanShowResult;
using fx::CashType;
using fx::PickCondition;
using economy::CurrencyHelper;
using economy::PopupGiftReward;
using economy::RewardType;
using economy::fetchValueForced;
using economy::itemDestroyer;
using economy::rewardStatus;

namespace {

// Drives the gift popup in the running Play scene: a gift is opened by a verdict, a direct call,
// the full bar or a merge, time is advanced with wait or frames commands, and the popup, the saved
// balance and the reported state are checked. GiftPlay prepares the scene; one fixture derived
// from it takes the rule server away, and another earns a gift by merging dice. The tests share
// the popup's static instance, the save data and the prefs, so loops must close or reset what one
// case leaves for the next.
class GiftPlay : public GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    // The save must exist before its data is touched, and the tutorial must count as done before
    // the scene opens.
    DataGameSave::CheckInit();
    DataGameSave::data->isTutorialDone = true;
    // The wait is limited to the embedded rule server, because with an unreachable one the cash
    // features could not be expected to open.
    if (Settings::Current().ruleServer == "embedded") WaitForCashFeatures();
    Ok("scene Play");
    Ok("frames 2");
  }
  // Looks the instance up on each call, since a newer gift can take the place of an older one; a
  // pointer kept from before may belong to a popup that has gone.
  PopupGiftReward* Gift() { return PopupGiftReward::_Instance.get(); }
};

TEST_F(GiftPlay, ARefusedOrWorthlessVerdictOpensNoGift) {
  struct Case {
    CanShowResult verdict;
    bool opens;
    const char* shown;
  };
  // The opening verdict has to stay last: its popup is not closed, and a refused case after it
  // would find the list not empty. The value is in cents, so 125 shows as $1.25.
  const Case cases[] = {
      {CanShowResult::Fail("block by interval 2"), false, ""},
      {CanShowResult::Success(PickCondition::ad, 0, CashType::randomType), false, ""},
      {CanShowResult::Success(PickCondition::ad, -5, CashType::fixType), false, ""},
      {CanShowResult::Success(PickCondition::ad, 125, CashType::randomType), true, "$1.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(PopupGiftReward::ShowCash(c.verdict), c.opens);
    Ok("wait 0.6");
    if (!c.opens) {
      EXPECT_TRUE(Popups().empty());
      continue;
    }
    EXPECT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
    EXPECT_EQ(Gift()->valueTxt->text, c.shown);
  }
}

// Swaps the server through the harness's hook, because a line after GiftPlay's SetUp would come
// when the game is already running.
class GiftWithoutCash : public GiftPlay {
  void BeforeStart() override { UseUnreachableRuleServer(); }
};

// The engine that never opened refuses every gift ("fxsdk is not init"): the full bar's touch,
// which asks it whatever its state, used to open "You found $0".
TEST_F(GiftWithoutCash, TouchingTheFullGiftBarOpensNothingWhenTheEngineRefuses) {
  PlayScene::Instance()->progressBar->Percent(100);
  Ok("wait 0.6");
  Ok("press ProgressBars.OnClickGift");
  Ok("wait 0.6");
  EXPECT_TRUE(Popups().empty());
}

// Offline, with the cash features closed, the full bar's touch says why no gift comes, and the
// bar stays full for a touch once the connection is back.
TEST_F(GiftWithoutCash, OfflineTouchingTheFullGiftBarShowsTheNoConnectionNotice) {
  PlayScene::Instance()->progressBar->Percent(100);
  Ok("wait 0.6");
  Ok("network off");
  Ok("press ProgressBars.OnClickGift");
  Ok("wait 0.6");
  EXPECT_EQ(Popups(), nlohmann::json::array({"popupnointernet"}));
  EXPECT_EQ(State()["giftPercent"], 100);
  EXPECT_TRUE(Run("layout")["faults"].empty());
  Ok("press popupnointernet.OnGotIt");
  Ok("wait 0.6");
  EXPECT_TRUE(Popups().empty());
  Ok("press ProgressBars.OnClickGift");
  Ok("wait 0.6");
  EXPECT_EQ(Popups(), nlohmann::json::array({"popupnointernet"})) << "again at the next touch";
}

TEST_F(GiftPlay, CashAndGemGiftsEachShowTheirOwnLook) {
  struct Case {
    RewardType type;
    float value;
    const char* text;
  };
  Ok("ad none");  // no interstitial after each decline
  for (Case c : {Case{RewardType::Gem, 40, "40"}, Case{RewardType::Paypal, 2.5f, "$2.5"}}) {
    SCOPED_TRACE(c.text);
    PopupGiftReward::Show(c.type, c.value);
    Ok("wait 0.6");
    PopupGiftReward* gift = Gift();
    // The reward type alone decides the look: text, colour, picture, the light behind it and the
    // gem header must all switch together.
    const bool cash = c.type == RewardType::Paypal;
    const engine::Color colour = cash ? gift->colorPaypal : gift->colorGem;
    EXPECT_EQ(gift->valueTxt->text, c.text);
    EXPECT_EQ(gift->valueTxt->color, colour);
    EXPECT_EQ(gift->lightImg->color, colour);
    EXPECT_EQ(gift->valueImg->sprite, cash ? RewardArt::Coin() : RewardArt::Gem());
    EXPECT_EQ(gift->lightPaypalGo->activeSelf(), cash);
    EXPECT_EQ(gift->lightDiamondGo->activeSelf(), !cash);
    EXPECT_EQ(gift->headerGem->gameObject()->activeSelf(), !cash);
    if (!cash) {
      Ok("press PopupGiftReward.OnCollect");  // a gem gift is shown, never collected
      Ok("wait 0.6");
      EXPECT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
      EXPECT_EQ(State()["advert"], "none");
    }
    // Closes this gift so that the next type starts with no popup open.
    Ok("press PopupGiftReward.OnNoThanks");
    Ok("wait 0.6");
    EXPECT_TRUE(Popups().empty());
  }
}

TEST_F(GiftPlay, TwoGiftObjectsInTheSceneEndAsOnePopupShowingTheSum) {
  PopupGiftReward::Show(RewardType::Paypal, 1.25f);
  Ok("wait 0.6");
  // Kept now, because Gift() gives the second popup once the two have become one.
  PopupGiftReward* first = Gift();
  // A second object of the template, as a second scene piece making its own gift would.
  engine::GameObject* made = engine::Prefabs::Instantiate(PopupGiftReward::TEMPLATE, PopupGiftReward::Layer());
  auto* second = made->GetComponent<PopupGiftReward>();
  // Made without Show, so two objects really exist for a moment. The newer one must take over the
  // older one's amount: 1.25 + 0.5 = 1.75.
  second->Init(RewardType::Paypal, 0.5f);
  Ok("frames 2");
  EXPECT_TRUE(first->IsDestroyed() || !first->gameObject()) << "the older one went";
  EXPECT_EQ(Gift(), second);
  EXPECT_FLOAT_EQ(second->rewardValue(), 1.75f);
  EXPECT_EQ(second->valueTxt->text, "$1.75");
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
  Ok("wait 0.6");
  Ok("press PopupGiftReward.OnNoThanks");
  Ok("wait 0.6");
  EXPECT_TRUE(Popups().empty());
}

TEST_F(GiftPlay, TheBalanceLabelReadsAfreshOnEachShowAndOnlyTheNewestItemStays) {
  auto* label = engine::GameObject::Create("Balance")->AddComponent<engine::Text>();
  auto* balance = label->gameObject()->AddComponent<fetchValueForced>();
  balance->targetText = label;
  label->gameObject()->SetActive(false);
  // Paypal sets the balance in cents and does not add: 1250 reads $12.5 and the later 1300 reads
  // $13. Both changes are made while the label is hidden, so the new text can only come from
  // showing it.
  DataGameSave::data->Paypal(1250);
  label->gameObject()->SetActive(true);
  EXPECT_EQ(label->text, "$12.5");
  label->gameObject()->SetActive(false);
  DataGameSave::data->Paypal(1300);
  label->gameObject()->SetActive(true);
  EXPECT_EQ(label->text, "$13");

  engine::GameObject* older = engine::GameObject::Create("Older");
  older->AddComponent<itemDestroyer>();
  engine::GameObject* newer = engine::GameObject::Create("Newer");
  // Made inactive before the component is added, so that adding it does not yet remove the older
  // item. Activating it below does so at once, without a frame between.
  newer->SetActive(false);
  newer->AddComponent<itemDestroyer>();
  Ok("frames 1");
  EXPECT_FALSE(older->IsDestroyed()) << "an inactive one removes nothing";
  newer->SetActive(true);
  EXPECT_TRUE(older->IsDestroyed());
  EXPECT_FALSE(newer->IsDestroyed());
}

// A gift earned by playing: a merge takes the bar from 0 to 25 %, the first mark.
class GiftVideo : public GiftPlay {
 protected:
  void EarnFirstGift() {
    DataGameSave::data->powerUp_MergeDice_1 = 75;
    // The board is 25 cells, row by row, five to a row. The two 1s are cells 20 and 21, that is
    // 4,0 and 4,1, so the tray's 1 dropped on 4,2 completes a row of three.
    Ok("fixture board 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 1 0 0 0");
    Ok("fixture tray single 1");
    Ok("drag tray 4,2");
    Ok("wait 1.5");
    ASSERT_EQ(State()["giftPercent"], 25);
    ASSERT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
    // Dollars to whole cents, rounded because a plain cast would cut a product such as 114.99999
    // to 114.
    offered = static_cast<int>(std::lround(Gift()->rewardValue() * 100));
    // A zero offer would make the paid and unpaid endings look the same in the balance.
    ASSERT_GT(offered, 0);
  }
  // Analytics events of fully watched rewarded videos so far.
  int WatchedEvents() {
    // Reads the log from the start on each call, and a log not yet written counts as 0. It keeps
    // growing through the test, so callers compare two counts.
    std::ifstream file(engine::DataDir::File("analytics.jsonl"));
    int n = 0;
    for (std::string line; std::getline(file, line);) n += line.find("Rewarded-Success") != std::string::npos;
    return n;
  }
  // The open gift's amount in cents, set by EarnFirstGift.
  int offered = 0;
};

TEST_F(GiftVideo, CollectingPaysTheOfferOnceOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    const char* ending;
    bool paid;
    bool popupStays;
  };
  for (Case c : {Case{"complete", true, false}, Case{"early", false, true}}) {
    SCOPED_TRACE(c.ending);
    Ok("scene Play");
    Ok("frames 2");
    // Offers 1 and 3 wait for videos: the first of them gets the credit.
    engine::Prefs::SetInt("VLX_Paypal_item1", 1);
    engine::Prefs::SetInt("VLX_Paypal_item3", 1);
    engine::Prefs::SetInt("VLX_Paypal_item_video1", 0);
    EarnFirstGift();
    const auto before = State();
    const int events = WatchedEvents();
    Ok(std::string("ad ") + c.ending);
    Ok("press PopupGiftReward.OnCollect");
    Gift()->OnCollect();  // a second press while the video plays starts nothing
    Ok("wait 7.5");
    const auto after = State();
    const float cents = before["cashCents"].get<float>() + (c.paid ? offered : 0);
    EXPECT_FLOAT_EQ(after["cashCents"].get<float>(), cents);
    EXPECT_EQ(after["advert"], "none");
    EXPECT_EQ(after["popups"], c.popupStays ? nlohmann::json::array({"PopupGiftReward"}) : nlohmann::json::array());
    EXPECT_EQ(engine::Prefs::GetInt("VLX_Paypal_item_video1"), c.paid ? 1 : 0);
    EXPECT_EQ(engine::Prefs::GetInt("VLX_Paypal_item_video3"), 0);
    EXPECT_EQ(WatchedEvents() - events, c.paid ? 1 : 0);
    EXPECT_EQ(PlayScene::Instance()->paypal->part->activeSelf(), c.paid) << "the received badge";
    if (c.paid) EXPECT_EQ(PlayScene::Instance()->paypal->newtext->text, "$" + CurrencyHelper::ToGeneralString(offered * 0.01f));
    if (c.popupStays) {
      Ok("ad none");  // no interstitial for the decline that closes it
      Ok("press PopupGiftReward.OnNoThanks");
      Ok("wait 0.6");
    }
    Ok("ad complete");
  }
}

TEST_F(GiftVideo, WithoutNetworkCollectingAsksForItAndStillEmptiesTheFullBar) {
  PlayScene::Instance()->progressBar->Percent(100);
  Ok("wait 0.6");
  Ok("press ProgressBars.OnClickGift");
  Ok("wait 0.6");
  ASSERT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
  const auto before = State();
  Ok("network off");
  // The network goes once the gift is open, so it is the collect press that meets the missing
  // connection.
  Ok("press PopupGiftReward.OnCollect");
  Ok("wait 1");
  const auto after = State();
  EXPECT_EQ(after["alerts"], nlohmann::json::parse(R"([{"title":"Internet Needed",
      "message":"Make sure you have internet connection to redeem!"}])"));
  EXPECT_EQ(after["giftPercent"], 0) << "the full bar is reset before the check";
  EXPECT_EQ(after["advert"], "none");
  EXPECT_EQ(after["cashCents"], before["cashCents"]);
  EXPECT_EQ(after["popups"], nlohmann::json::array({"PopupGiftReward"}));
  Ok("alert ok");
  EXPECT_TRUE(State()["alerts"].empty());
}

// A video that cannot play (none loaded, a playback error) takes nothing away: the gift stays
// offered, the player is told there is no video, and COLLECT can be tried again.
TEST_F(GiftVideo, AVideoThatCannotPlayLeavesTheGiftToCollectAgain) {
  Ok("wait 1.5");  // the adverts load
  for (const char* ending : {"none", "error"}) {
    SCOPED_TRACE(ending);
    Ok("scene Play");
    Ok("frames 2");
    EarnFirstGift();
    const float cents = State()["cashCents"].get<float>();
    Ok(std::string("ad ") + ending);
    Ok("press PopupGiftReward.OnCollect");
    Ok("wait 2");
    auto after = State();
    EXPECT_EQ(after["popups"], nlohmann::json::array({"PopupGiftReward"}));
    EXPECT_EQ(after["alerts"], nlohmann::json::parse(R"([{"title":"NO VIDEOS",
        "message":"There are no videos right now, please try later :("}])"));
    EXPECT_FLOAT_EQ(after["cashCents"].get<float>(), cents);
    Ok("alert ok");
    Ok("ad complete");
    Ok("wait 1.5");  // the next video loads
    Ok("press PopupGiftReward.OnCollect");
    Ok("wait 7.5");
    after = State();
    EXPECT_FLOAT_EQ(after["cashCents"].get<float>(), cents + offered) << "collected at the second try";
    EXPECT_TRUE(after["popups"].empty());
    EXPECT_TRUE(after["alerts"].empty());
  }
}

// Another screen's video (a cash-out cell's, say) that cannot play leaves an open gift offered.
TEST_F(GiftVideo, APlaybackErrorOfAnotherScreensVideoLeavesTheOpenGift) {
  Ok("wait 1.5");  // the adverts load
  EarnFirstGift();
  Ok("ad error");
  int paid = 0;
  ASSERT_TRUE(rewardStatus::Watch([&paid] { ++paid; }, "wheel"));
  Ok("wait 1");
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
  EXPECT_TRUE(State()["alerts"].empty()) << "that screen's own concern";
  EXPECT_EQ(paid, 0);
}

}  // namespace
