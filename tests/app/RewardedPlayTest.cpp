// A new player's first rewards, through the driver as a player plays: the guided first moves,
// play until a cash gift is offered, collect it by watching a video, then buy a column clear
// with gems, drop it, and find the next power-up asking for a video.
#include <cmath>
#include <string>

#include "economy/PopupGiftReward.h"
#include "support/GameHarness.h"

using shell::Popups;
using economy::PopupGiftReward;

namespace {

class RewardedPlay : public GameHarness {};

TEST_F(RewardedPlay, ANewPlayerCollectsACashGiftOnceAndPaysTheFirstPowerUpWithGems) {
  Ok("wait 7.5");
  ASSERT_EQ(State()["scene"], "Home");
  Ok("press HomeScene.OnPlay");
  Ok("wait 1.5");
  for (const char* move : {"drag tray 2,2", "wait 2.2", "drag tray 3,1", "wait 3.6", "tap tray", "wait 1.2",
                           "drag tray 2,3", "wait 2.5", "press Tutorials.OnDoneTutorial", "frames 2"})
    Ok(move);
  ASSERT_EQ(State()["tutorialStep"], "Done");

  // Chains of merges (three 4s, then three 5s) fill the gift bar until a gift is offered.
  MergeUntilAPopupOpens();
  ASSERT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
  const int offered = static_cast<int>(std::lround(PopupGiftReward::_Instance->rewardValue() * 100));
  ASSERT_GT(offered, 0);
  const float before = State()["cashCents"].get<float>();
  Ok("ad complete");
  Ok("press PopupGiftReward.OnCollect");
  Ok("wait 7.5");
  const auto collected = State();
  EXPECT_TRUE(collected["popups"].empty());
  EXPECT_FLOAT_EQ(collected["cashCents"].get<float>() - before, offered);
  Ok("wait 5");
  EXPECT_FLOAT_EQ(State()["cashCents"].get<float>() - before, offered) << "paid once";
  // The game's ledger books the gift as a gift, once, and the video that paid for it.
  const auto ledger = State()["ledger"];
  EXPECT_EQ(ledger["collected"]["gift"]["cents"], offered);
  EXPECT_EQ(ledger["collected"]["gift"]["count"], 1);
  EXPECT_EQ(ledger["collected"]["other"]["count"], 0);
  EXPECT_EQ(ledger["collections"], 1);
  EXPECT_EQ(ledger["adverts"], nlohmann::json::parse(
                                   R"([{"kind":"rewardedVideo","placement":"wheel","shown":1,"completed":1}])"));

  Ok("fixture gems 600");
  Ok("fixture board 1 2 0 4 5 2 3 4 5 1 3 4 5 1 2 4 5 1 2 3 5 1 2 3 4");
  Ok("press ProgressBars.showPowerUP");
  Ok("wait 0.5");
  Ok("press PopupPowerUp.OnItem_2");
  Ok("frames 2");
  EXPECT_EQ(State()["gems"], 100);
  Ok("drag slot2 0,2");
  Ok("wait 1.5");
  const auto cleared = State();
  EXPECT_EQ(cleared["board"], nlohmann::json::parse("[[1,2,0,4,5],[2,3,0,5,1],[3,4,0,1,2],[4,5,0,2,3],[5,1,0,3,4]]"));
  Ok("press ProgressBars.showPowerUP");
  Ok("wait 0.5");
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupPowerUp"}));
  Ok("press PopupPowerUp.OnItem_1");
  Ok("frames 2");
  EXPECT_EQ(State()["advert"]["kind"], "rewardedVideo") << "the second item asks for a video";
  EXPECT_EQ(State()["gems"], 100);
}

}  // namespace
