// Power-ups as a player meets them: the shop popup opened from an empty slot, paid with gems
// the first time and by video after, the item waiting in its slot, and what it does when it is
// dropped on the board.
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "persistence/DataGameSave.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/PlayHarness.h"
#include "puzzle/PopupPowerUp.h"
#include "puzzle/Tile.h"

using persistence::DataGameSave;
using shell::Popups;
using puzzle::GameBoard;
using puzzle::GeneratePieces;
using puzzle::PopupPowerUp;

namespace {

using Rows = std::vector<std::string>;
// Each row is the one above shifted by one, so every row and column holds 1 to 5 once. No two
// cells side by side or one above the other match, so nothing merges by itself, and any change in
// the board comes from the item under test.
const Rows kFull = {"12345", "23451", "34512", "45123", "51234"};

class PowerUps : public PlayHarness {
 protected:
  // Sets the balance rather than adding to it: a purchase from 600 leaves 100, and a following
  // Gems(500) is expected to end at 0, not 100.
  void Gems(int n) { DataGameSave::data->Gem(n); }
  nlohmann::json Slots() { return State()["slots"]; }
  // Opens the shop from an empty slot and takes item N (1 bomb, 2 column, 3 row).
  void Buy(int item) {
    Ok("press ProgressBars.showPowerUP");
    Ok("wait 0.5");
    // A failed ASSERT leaves only this helper, and the calling test runs on. The shop sells for
    // gems only while popupCounter is 0 and the balance reaches 500, so callers must arrange both
    // before they buy.
    ASSERT_EQ(Popups(), nlohmann::json::array({"PopupPowerUp"}));
    Ok("press PopupPowerUp.OnItem_" + std::to_string(item));
    Ok("frames 2");
  }
  bool RegularSlotShown() { return GeneratePieces::Instance()->startingTile->activeSelf(); }
  // The board with one cell emptied.
  static Rows Without(Rows rows, int r, int c) {
    rows[r][c] = '0';
    return rows;
  }
};

TEST_F(PowerUps, TheFirstItemCostsFiveHundredGemsWhenThePlayerHasThemAndTheNextAsksForAVideo) {
  struct Case {
    int gems;
    bool gemMode;
  };
  // 500 is the edge of the gem mode and belongs to it: exactly the price is enough and leaves 0.
  // With 300 the shop opens in video mode even though it is the first item.
  for (Case c : {Case{600, true}, Case{500, true}, Case{300, false}}) {
    SCOPED_TRACE(c.gems);
    // The counter is static and outlives a scene change. Without the reset, the purchase in the
    // 600 case would leave it at 1 and the 500 case would open in video mode.
    PopupPowerUp::popupCounter = 0;
    Ok("scene Play");
    Ok("frames 2");
    Gems(c.gems);
    Ok("press ProgressBars.showPowerUP");
    Ok("wait 0.5");
    PopupPowerUp* popup = PopupPowerUp::_Instance.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ad, !c.gemMode);
    for (engine::GameObject* price : popup->DiamondModeShow) EXPECT_EQ(price->activeSelf(), c.gemMode);
    for (engine::GameObject* video : popup->videos) EXPECT_EQ(video->activeSelf(), !c.gemMode);
    // The price labels matter only in gem mode; in video mode their text is left unchecked.
    for (engine::Text* label : popup->text) {
      if (c.gemMode) EXPECT_EQ(label->text, "500");
    }
    if (!c.gemMode) {
      Ok("press PopupPowerUp.OnClose");
      Ok("wait 0.5");
      EXPECT_TRUE(Popups().empty());
      continue;
    }
    Ok("press PopupPowerUp.OnItem_2");
    Ok("frames 2");
    const auto s = State();
    EXPECT_EQ(s["gems"], c.gems - 500);
    EXPECT_EQ(s["slots"], nlohmann::json::array({"none", "vertical", "none"}));
    EXPECT_TRUE(s["popups"].empty()) << "taking an item closes the shop at once";
    EXPECT_EQ(PopupPowerUp::popupCounter, 1);
    EXPECT_FALSE(RegularSlotShown());

    Ok("press ProgressBars.showPowerUP");  // slot 1 is still empty
    Ok("wait 0.5");
    // The pointer fetched at the first opening is read again here, so the test relies on the shop
    // being the same object when it opens a second time.
    EXPECT_TRUE(popup->ad) << "only the first item of a run is sold for gems";
    Ok("ad none");  // video mode, and no video to watch: nothing is taken, gems stay
    Ok("press PopupPowerUp.OnItem_1");
    Ok("wait 0.5");
    EXPECT_EQ(State()["gems"], c.gems - 500);
    EXPECT_EQ(State()["slots"], nlohmann::json::array({"none", "vertical", "none"}));
    // Puts the advert outcome back, so that the next case does not inherit "none".
    Ok("ad complete");
  }
}

TEST_F(PowerUps, EachItemWaitsInItsOwnSlotAndTheShopOpensOnlyOnce) {
  Gems(600);
  Ok("press ProgressBars.showPowerUP");
  Ok("frames 1");
  PopupPowerUp::Show();  // a second open of the shown popup is ignored: stacked once
  Ok("wait 0.5");
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupPowerUp"}));
  Ok("press PopupPowerUp.OnItem_1");
  Ok("frames 2");
  EXPECT_EQ(Slots(), nlohmann::json::array({"bomb", "none", "none"}));
  PopupPowerUp::popupCounter = 0;  // as if it were the first item again: gems
  // The first purchase left 100 gems. Resetting the counter alone would not be enough, since a
  // balance under 500 also switches the shop to video mode.
  Gems(600);
  Buy(3);
  EXPECT_EQ(Slots(), nlohmann::json::array({"bomb", "none", "horizontal"}));
}

TEST_F(PowerUps, TheColumnClearEmptiesItsColumnAndNothingElseAndScoresNothing) {
  Gems(600);
  Buy(2);
  // A clear has to be dropped on a free cell, so one cell of the target column is emptied first.
  // The other four still hold dice, and their zeros afterwards show that the clear worked.
  Board(Without(kFull, 3, 2));
  // Read after the purchase and the board setup, so the comparisons below cover the drop alone.
  const auto before = State();
  Ok("drag slot2 3,2");
  Ok("wait 1.5");
  const auto after = State();
  EXPECT_EQ(BoardRows(), (Rows{"12045", "23051", "34012", "45023", "51034"}));
  EXPECT_EQ(after["slots"], nlohmann::json::array({"none", "none", "none"}));
  EXPECT_EQ(after["score"], before["score"]);
  EXPECT_EQ(after["tray"], before["tray"]) << "the regular piece waited and no new one was made";
  EXPECT_TRUE(RegularSlotShown());
  EXPECT_EQ(after["popups"], nlohmann::json::array()) << "no game over: the cleared cells are free";
}

TEST_F(PowerUps, TheRowClearEmptiesItsRow) {
  Gems(600);
  Buy(3);
  Board(Without(kFull, 1, 4));
  Ok("drag slot3 1,4");
  Ok("wait 1.5");
  EXPECT_EQ(BoardRows(), (Rows{"12345", "00000", "34512", "45123", "51234"}));
}

TEST_F(PowerUps, AClearDroppedOnADieOrOffTheBoardGoesBackToItsSlot) {
  Gems(600);
  Buy(2);
  Board(Without(kFull, 0, 0));
  // The only free cell is 0,0. The first target, 2,2, holds a 5, and the second is outside the
  // board. Both rounds drag the same single item, which works only because a refused drop does not
  // use it up.
  for (const char* target : {"2,2", "off"}) {
    SCOPED_TRACE(target);
    Ok(std::string("drag slot2 ") + target);
    Ok("wait 1");
    EXPECT_EQ(BoardRows(), Without(kFull, 0, 0));
    EXPECT_EQ(Slots(), nlohmann::json::array({"none", "vertical", "none"}));
    EXPECT_FALSE(RegularSlotShown());
  }
}

TEST_F(PowerUps, WhileAnItemWaitsTheRegularPieceCannotBeDraggedAndAfterItIsUsedItIsBack) {
  Gems(600);
  // Puts a known 3 in the tray before the item hides it, so the last check can tell that this same
  // piece has come back.
  Ok("fixture tray single 3");
  Buy(2);
  Ok("drag tray 0,0");
  Ok("wait 1");
  EXPECT_EQ(BoardRows()[0], "00000") << "the hidden regular slot takes no drag";
  // The item is used up on an empty board in column 4, away from the 0,0 cell that the regular
  // piece is aimed at.
  Ok("drag slot2 4,4");
  Ok("wait 1");
  Ok("drag tray 0,0");
  Ok("wait 1");
  EXPECT_EQ(BoardRows()[0], "30000");
}

TEST_F(PowerUps, TheGoldenDieMergesWithTwoGoldenDiceAndClearsTheirBlockWithoutANewPiece) {
  Gems(600);
  Ok("fixture tray single 2");
  Buy(1);
  // The item lands at 1,2 as the third 7 in row 1. The block around it spans rows 0 to 2 and
  // columns 1 to 3, so the 1 at 0,1 goes and the 1 at 0,0 stays. The 7 at 1,0 lies outside the
  // block but is used up by the merge.
  Board({"11000", "77000", "00000", "00000", "00000"});
  const auto before = State();
  Ok("drag slot1 1,2");
  Ok("wait 3");
  const auto after = State();
  EXPECT_EQ(BoardRows(), (Rows{"10000", "00000", "00000", "00000", "00000"}))
      << "the golden merge clears the 3 x 3 block around the receiving cell";
  // A lower bound, so only the merge's own 500 points are required and anything scored on top is
  // left open.
  EXPECT_GE(after["score"].get<int>() - before["score"].get<int>(), 500) << "MergeDice_Golden";
  EXPECT_EQ(after["tray"], before["tray"]) << "the regular piece is back, not a new one";
  EXPECT_TRUE(RegularSlotShown());
  EXPECT_EQ(after["slots"], nlohmann::json::array({"none", "none", "none"}));
}

TEST_F(PowerUps, AWaitingItemSurvivesATripToThePausePopup) {
  Gems(600);
  Buy(2);
  // Makes the second purchase a gem purchase too, so two items wait side by side during the pause.
  PopupPowerUp::popupCounter = 0;
  Gems(600);
  Buy(1);
  Ok("press PlayScene.OnPause");
  Ok("wait 0.6");
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupSettingPlay"}));
  Ok("app pause");  // the phone put away while paused
  Ok("wait 0.5");
  Ok("app resume");
  Ok("wait 0.5");
  Ok("press PopupSettingPlay.OnClose");
  Ok("wait 0.6");
  EXPECT_EQ(Slots(), nlohmann::json::array({"bomb", "vertical", "none"}));
  EXPECT_FALSE(RegularSlotShown());
  Board(Without(kFull, 2, 3));
  Ok("drag slot2 2,3");
  Ok("wait 1");
  // The emptied cell was in row 2, so the 4 missing from row 0 can only have been removed by the
  // column clear.
  EXPECT_EQ(BoardRows()[0], "12305") << "it still works";
}

TEST_F(PowerUps, AfterTheFirstItemEachOneIsPaidByAVideoWatchedToTheEnd) {
  struct Case {
    const char* ending;
    bool online;
    bool given;
  };
  // The last case pairs a video that would complete with no network, so the connection alone
  // decides that nothing is given.
  const Case cases[] = {{"complete", true, true}, {"early", true, false}, {"error", true, false},
                        {"complete", false, false}};
  // Starts past the first item. The 600 gems set in each round would cover the price, so video
  // mode here comes from the counter and not from a low balance.
  PopupPowerUp::popupCounter = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ending) + (c.online ? "" : ", offline"));
    Ok("scene Play");
    Ok("wait 1.5");  // the adverts load
    Gems(600);
    Ok(std::string("ad ") + c.ending);
    Ok("press ProgressBars.showPowerUP");
    Ok("wait 0.5");
    ASSERT_TRUE(PopupPowerUp::_Instance->ad);
    // The connection drops only after the shop is open, so it is the press on the item that must
    // notice it and raise the alert.
    if (!c.online) Ok("network off");
    Ok("press PopupPowerUp.OnItem_3");
    Ok("frames 2");
    if (!c.online) {
      EXPECT_EQ(State()["alerts"], nlohmann::json::parse(R"([{"title":"No Internet",
          "message":"Connect to the internet and try again"}])"));
      Ok("alert ok");
    }
    Ok("wait 7");
    const auto s = State();
    EXPECT_EQ(s["gems"], 600) << "a video costs no gems";
    EXPECT_EQ(s["slots"], nlohmann::json::array({"none", "none", c.given ? "horizontal" : "none"}));
    // A video that is not finished leaves the shop open, so the player can try again.
    EXPECT_EQ(s["popups"], c.given ? nlohmann::json::array() : nlohmann::json::array({"PopupPowerUp"}));
    EXPECT_EQ(PopupPowerUp::popupCounter, c.given ? 2 : 1);
    // Back to 1 and not 0, because at 0 the next round would sell the item for gems.
    PopupPowerUp::popupCounter = 1;
    Ok("network on");
  }
}

TEST_F(PowerUps, ThePeekHidesTheShopWhileAFingerIsDownAndThatFingerBuysNothing) {
  Gems(600);
  Ok("press ProgressBars.showPowerUP");
  Ok("wait 0.5");
  PopupPowerUp* popup = PopupPowerUp::_Instance.get();
  auto& input = engine::EventSystem::Get();
  auto touch = [&](engine::Vec2 at) {
    input.PointerDown(at, engine::PointerSource::Touch);
    Ok("frames 1");
    // Checked between down and up, because the shop is hidden only for as long as the finger stays
    // on the screen.
    EXPECT_FLOAT_EQ(popup->Root->alpha, 0) << "hidden while the finger is down";
    input.PointerUp(at);
    Ok("frames 1");
  };
  const engine::Vec2 peek = popup->gameObject()->FindChild("Peek")->transform().position();
  const engine::Vec2 column = popup->gameObject()->FindChild("COLUMN")->transform().position();
  // The arming tap is written out instead of using touch(), which would expect the shop to be
  // hidden already during this tap.
  input.PointerDown(peek, engine::PointerSource::Touch);
  Ok("frames 1");
  input.PointerUp(peek);
  Ok("frames 1");
  EXPECT_FLOAT_EQ(popup->Root->alpha, 1) << "the tap on the peek arms it";
  touch(column);  // lands on an item nobody can see
  EXPECT_FLOAT_EQ(popup->Root->alpha, 1) << "shown again as the finger lifts";
  EXPECT_EQ(Slots(), nlohmann::json::array({"none", "none", "none"}));
  EXPECT_EQ(State()["gems"], 600);
  Ok("press PopupPowerUp.OnItem_2");  // an ordinary tap still buys
  Ok("frames 2");
  EXPECT_EQ(Slots(), nlohmann::json::array({"none", "vertical", "none"}));
}

// The board's area operations, which the bomb and the clears use.
TEST_F(PowerUps, AreaOperationsClipAtTheEdges) {
  struct Case {
    const char* op;
    int row, col;
    Rows expected;
  };
  // A bomb takes the 3 x 3 block around its cell, cut at the edges: at 0,0 only rows 0 and 1 of
  // columns 0 and 1 go. A row clear ignores its column, so 4,9 works, and a column clear ignores
  // its row, so -3,0 works. When the index that counts is outside the board, as in the last two
  // cases, nothing changes.
  const Case cases[] = {
      {"bomb", 0, 0, {"00345", "00451", "34512", "45123", "51234"}},
      {"bomb", 2, 4, {"12345", "23400", "34500", "45100", "51234"}},
      {"bomb", 2, 2, {"12345", "20001", "30002", "40003", "51234"}},
      {"row", 4, 9, {"12345", "23451", "34512", "45123", "00000"}},
      {"column", -3, 0, {"02345", "03451", "04512", "05123", "01234"}},
      {"row", 5, 0, kFull},
      {"column", 0, -1, kFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.row) + "," + std::to_string(c.col));
    Board(kFull);
    GameBoard* board = GameBoard::Instance();
    // Copied to a string so that == compares the text and not the pointers.
    const std::string op = c.op;
    if (op == "bomb") board->BombUsed(c.row, c.col);
    if (op == "row") board->ClearRowUsed(c.row, c.col);
    if (op == "column") board->ClearColumnUsed(c.row, c.col);
    Ok("frames 2");
    EXPECT_EQ(BoardRows(), c.expected);
  }
  // The lists follow the same rule: a bad row or column of their own gives an empty list, while
  // the other index is ignored, so row 7 still yields the five tiles of column 3.
  EXPECT_TRUE(GameBoard::Instance()->AllRowTiles(-1, 2).empty());
  EXPECT_TRUE(GameBoard::Instance()->AllColumnTiles(2, 5).empty());
  EXPECT_EQ(GameBoard::Instance()->AllColumnTiles(7, 3).size(), 5u);
}

}  // namespace
