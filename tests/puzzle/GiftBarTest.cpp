// The gift bar in a played game: threshold gifts, the full bar and its touch, and what writing
// the bar's percent does.
#include <string>
#include <vector>

#include "economy/PopupGiftReward.h"
#include "engine/core/Log.h"
#include "persistence/DataGameSave.h"
#include "puzzle/GameStats.h"
#include "puzzle/PlayHarness.h"
#include "puzzle/ProgressBars.h"
#include "shell/GameManager.h"
#include "shell/PlayScene.h"

using persistence::DataGameSave;
using shell::PlayScene;
using shell::Popups;
using economy::PopupGiftReward;
using puzzle::GameStats;
using puzzle::ProgressBars;

namespace {

// Plays merges in a running game and gathers the gifts from the log: one list of announcements and
// one sum of granted amounts.
class GiftBar : public PlayHarness {
 protected:
  void SetUp() override {
    PlayHarness::SetUp();
    engine::Log::SetCaptureHook([this](engine::LogLevel, const std::string& line) {
      if (line.rfind("GIFT GOT from", 0) == 0) gifts.push_back(line);
      // "actualValue: " is 13 characters long, so the number starts there, and stoi stops at the
      // first character that is not part of it.
      if (auto at = line.find("actualValue: "); at != std::string::npos) giftCents += std::stoi(line.substr(at + 13));
    });
  }
  void TearDown() override {
    engine::Log::SetCaptureHook(nullptr);
    PlayHarness::TearDown();
  }
  ProgressBars* Bar() { return PlayScene::Instance()->progressBar; }
  GameStats* Stats() { return GameStats::Instance(); }
  // A merge of three levelOne dice whose fill is `fill` (the bar gains a third of it).
  void MergeOnesFilling(int fill) {
    // The bar gains a third of this: 120 adds 40 and 60 adds 20.
    DataGameSave::data->powerUp_MergeDice_1 = fill;
    // Two ones lie at 4,0 and 4,1, and the die dropped on 4,2 completes the three.
    Board({"00000", "00000", "00000", "00000", "11000"});
    Ok("fixture tray single 1");
    Ok("drag tray 4,2");
    Ok("wait 1.5");
  }

  std::vector<std::string> gifts;
  int giftCents = 0;  // the amounts the engine granted, all gifts together
};

TEST_F(GiftBar, AJumpOverTwoMarksSendsOneGiftAndTheNextMarkSendsTheThird) {
  WaitForCashFeatures();
  Bar()->Percent(20);
  MergeOnesFilling(120);  // 20 → 60
  EXPECT_EQ(State()["giftPercent"], 60);
  // The jump passes the first and second marks, but only the second is announced, while the
  // counter moves straight to 2.
  EXPECT_EQ(gifts, std::vector<std::string>{"GIFT GOT from Second"});
  EXPECT_EQ(Stats()->ppshowedCounter, 2);
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));

  Ok("press PopupGiftReward.OnNoThanks");
  Ok("wait 1");
  EXPECT_EQ(State()["giftPercent"], 60) << "declining a gift below the top keeps the bar";
  EXPECT_EQ(State()["advert"]["kind"], "interstitial") << "a decline brings an interstitial";
  Ok("wait 2.5");  // it ends by itself headless
  MergeOnesFilling(60);  // 60 → 80
  EXPECT_EQ(gifts.back(), "GIFT GOT from Thrid");
  EXPECT_EQ(gifts.size(), 2u);
  EXPECT_EQ(Stats()->ppshowedCounter, 3);
}

TEST_F(GiftBar, TwoGiftsOfOneChainAreOfferedTogetherInOnePopup) {
  WaitForCashFeatures();
  Bar()->Percent(20);
  DataGameSave::data->powerUp_MergeDice_1 = 30;  // 20 → 30: the first mark
  DataGameSave::data->powerUp_MergeDice_2 = 75;  // 30 → 55: the second, the first gift still open
  // The three ones merge at 4,2 into a two, which touches the twos at 3,2 and 3,3 and so sets off
  // the second merge of the chain.
  Board({"00000", "00000", "00000", "00220", "11000"});
  Ok("fixture tray single 1");
  Ok("drag tray 4,2");
  Ok("wait 2");
  ASSERT_EQ(gifts.size(), 2u);
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
  // The log gives cents and the popup whole units, hence the factor.
  EXPECT_FLOAT_EQ(PopupGiftReward::_Instance->rewardValue(), giftCents * 0.01f) << "both amounts";
  Ok("press PopupGiftReward.OnNoThanks");
  Ok("wait 1");
  EXPECT_TRUE(Popups().empty()) << "one decline closes it";
}

// The gift popup is made with the play screen, the pause popup only when first opened: a gift
// that comes while the game is paused still lies over the pause popup, where it can be answered.
TEST_F(GiftBar, AGiftOfferedWhileThePauseIsOpenIsDrawnOverIt) {
  WaitForCashFeatures();
  Bar()->Percent(20);
  DataGameSave::data->powerUp_MergeDice_1 = 120;  // 20 → 60
  Board({"00000", "00000", "00000", "00000", "11000"});
  Ok("fixture tray single 1");
  Ok("drag tray 4,2");
  Ok("press PlayScene.OnPause");  // while the merge still slides
  Ok("wait 1.5");
  ASSERT_EQ(Popups(), nlohmann::json::array({"PopupSettingPlay", "PopupGiftReward"}));
  const auto declined = Run("press PopupGiftReward.OnNoThanks");
  EXPECT_EQ(declined["ok"], true) << declined.dump();
  Ok("wait 1");
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupSettingPlay"})) << "the pause popup is shown again";
}

class GiftBarWithoutCash : public GiftBar {
  // Without an answer from the rule server the cash features stay off.
  void BeforeStart() override { UseUnreachableRuleServer(); }
};

TEST_F(GiftBarWithoutCash, TheCounterMovesButNoPopupOpens) {
  MergeOnesFilling(90);  // 0 → 30
  EXPECT_EQ(Stats()->ppshowedCounter, 1);
  // The gift is still announced in the log; only the popup is held back.
  EXPECT_EQ(gifts.size(), 1u);
  EXPECT_TRUE(Popups().empty());
}

TEST_F(GiftBar, AFullBarWaitsForATouchThatOpensTheGiftAndDecliningItEmptiesTheBar) {
  WaitForCashFeatures();
  Ok("press ProgressBars.OnClickGift");
  Ok("wait 1");
  EXPECT_TRUE(Popups().empty()) << "a bar below 100 ignores the touch";

  // 600 / 3 = 200, which is cut to 100.
  MergeOnesFilling(600);  // 200 % of fill: capped at 100, no threshold gift at the top
  EXPECT_EQ(State()["giftPercent"], 100);
  EXPECT_TRUE(gifts.empty());
  EXPECT_TRUE(Bar()->tooltip->activeSelf());
  EXPECT_TRUE(Bar()->giftAnimator->enabled());
  EXPECT_EQ(Bar()->giftImg->color, Bar()->colorYelow);
  EXPECT_FLOAT_EQ(Bar()->progressImg->transform().size().x, Bar()->MAX_WIDTH);

  MergeOnesFilling(30);  // a full bar stays full
  EXPECT_EQ(State()["giftPercent"], 100);
  EXPECT_TRUE(Bar()->tooltip->activeSelf());

  // Set by hand so that the 0 below shows the touch clearing it.
  Stats()->ppshowedCounter = 3;
  Ok("press ProgressBars.OnClickGift");
  Ok("wait 1");
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
  EXPECT_EQ(Stats()->ppshowedCounter, 0);
  Ok("press PopupGiftReward.OnNoThanks");
  Ok("wait 1");
  const nlohmann::json s = State();
  EXPECT_TRUE(s["popups"].empty());
  // Declining at the top empties the bar, whereas below the top the percent stays.
  EXPECT_EQ(s["giftPercent"], 0);
  EXPECT_FALSE(Bar()->tooltip->activeSelf());
  EXPECT_FALSE(Bar()->giftAnimator->enabled());
  // The picture must also stand upright again, as switching off an animator alone need not undo
  // its last pose.
  EXPECT_FLOAT_EQ(Bar()->giftImg->transform().localRotation, 0);
  EXPECT_FLOAT_EQ(Bar()->progressImg->transform().size().x, 0);
}

TEST_F(GiftBar, WritingZeroResetsTheCounterAndWritesOutsideTheRangeAreClamped) {
  // Starts above zero to tell the two writes apart: 150 is stored as 100 and leaves the counter at
  // 2, while 0 clears it.
  Stats()->ppshowedCounter = 2;
  Bar()->Percent(150);
  EXPECT_EQ(Bar()->Percent(), 100);
  EXPECT_EQ(Stats()->ppshowedCounter, 2);
  Bar()->Percent(0);
  EXPECT_EQ(Stats()->ppshowedCounter, 0);
  Bar()->Percent(-20);
  // Lets the drawn bar follow the new percent before its width is checked for a negative value.
  Ok("wait 1");
  EXPECT_EQ(Bar()->Percent(), 0);
  EXPECT_GE(Bar()->progressImg->transform().size().x, 0);
}

}  // namespace
