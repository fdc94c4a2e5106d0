// Scoring events: the tables with the player model's overrides, and what one event does to the
// score, the gift bar, the gems and the meters in a played game.
#include <filesystem>

#include "fx/FxPlayText.h"
#include "persistence/DataGameSave.h"
#include "shell/GameStatics.h"
#include "puzzle/GameStats.h"
#include "puzzle/GameBoard.h"
#include "puzzle/PlayHarness.h"
#include "puzzle/Tile.h"
#include "shell/Popups.h"

using persistence::DataGameModel;
using persistence::DataGameSave;
using shell::FormulaResponse;
using shell::FormulaType;
using shell::GameStatics;
using shell::Popups;
using fx::FxPlayText;
using puzzle::GameBoard;
using puzzle::GameStats;

namespace {

// Names the model's fields through member pointers, so one loop can set and check the overrides of
// different events.
struct FormulaCase {
  FormulaType type;
  int32_t DataGameModel::*point;  // the override fields, null where the event has none
  int32_t DataGameModel::*powerUp;
  int32_t DataGameModel::*gem;
  // One number is enough because the built-in points, fill percentage and gems of these events are
  // equal, such as 10 of each for MergeDice_1.
  int builtIn;
};

// Each row fills in all three pointers. The test writes through them without a null check, so a
// new row must do the same.
const FormulaCase kFormulaCases[] = {
    {FormulaType::MergeDice_1, &DataGameModel::point_MergeDice_1, &DataGameModel::powerUp_MergeDice_1,
     &DataGameModel::gem_MergeDice_1, 10},
    {FormulaType::MergeDice_Golden, &DataGameModel::point_MergeDice_Golden, &DataGameModel::powerUp_MergeDice_Golden,
     &DataGameModel::gem_MergeDice_Golden, 500},
    {FormulaType::AnyCombination_3, &DataGameModel::point_AnyCombination_3, &DataGameModel::powerUp_AnyCombination_3,
     &DataGameModel::gem_AnyCombination_3, 300},
    {FormulaType::Combo_2, &DataGameModel::point_Combo_2, &DataGameModel::powerUp_Combo_2,
     &DataGameModel::gem_Combo_2, 500},
};

// The formulas need only a player model and no running game, so a fresh default model is made for
// each test and dropped afterwards.
class Formulas : public ::testing::Test {
 protected:
  void SetUp() override {
    DataGameSave::data.emplace();
  }
  void TearDown() override { DataGameSave::data.reset(); }
};

TEST_F(Formulas, StoredNonZeroNumbersReplaceTheBuiltInOnesEachFieldOnItsOwn) {
  DataGameModel& model = *DataGameSave::data;
  for (const FormulaCase& c : kFormulaCases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Zero means that nothing is stored, so the built-in number answers.
    model.*c.point = 0;
    model.*c.powerUp = 0;
    model.*c.gem = 0;
    EXPECT_EQ(GameStatics::Formula(c.type).point, c.builtIn);
    EXPECT_EQ(GameStatics::Formula(c.type).powerUpFillPercentage, c.builtIn);
    EXPECT_EQ(GameStatics::GemReward(c.type), c.builtIn);
    // powerUp stays at 0 here, so its built-in number must still answer beside the two overrides.
    // The values 12, 7 and 33 differ from each other and from the built-in numbers, so a mix-up of
    // fields would show.
    model.*c.point = 12;
    model.*c.gem = 7;
    EXPECT_EQ(GameStatics::Formula(c.type).point, 12);
    EXPECT_EQ(GameStatics::Formula(c.type).powerUpFillPercentage, c.builtIn);
    EXPECT_EQ(GameStatics::GemReward(c.type), 7);
    model.*c.powerUp = 33;
    EXPECT_EQ(GameStatics::Formula(c.type).powerUpFillPercentage, 33);
  }
}

TEST_F(Formulas, PlacementsAnswerNothingWhateverIsStored) {
  // The stored 40s would come back if placements used the overrides as merges do; the answer has
  // to stay 0.
  DataGameSave::data->point_PlacingOneDice = 40;
  DataGameSave::data->powerUp_PlacingOneDice = 40;
  const FormulaResponse r = GameStatics::Formula(FormulaType::PlacingOneDiceOnTheBoard);
  EXPECT_EQ(r.point, 0);
  EXPECT_EQ(r.powerUpFillPercentage, 0);
  EXPECT_EQ(GameStatics::GemReward(FormulaType::PlacingOneDiceOnTheBoard), 0);
}

// One drop into a board whose bottom row holds two dice of `level`; the third merges them.
struct MergeCase {
  std::string name;
  int level;
  // All follow from the points of the merge, rounded down. Level 1 gives 10 points: 10 / 3 = 3 for
  // the gift bar and 10 / 10 = 1 for the meters. Golden gives 500: a third would be 166, but the
  // bar stops at 100, and the meters get 50.
  int score, gift, meterPercent, gems;
};

// GoogleTest finds this overload by itself and prints the case's name on a failure instead of its
// raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class OneMerge : public PlayHarness, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(OneMerge, AddsPointsFillsTheBarByAThirdTheMetersByATenthAndPaysGems) {
  const MergeCase& c = GetParam();
  const std::string l = std::to_string(c.level);
  // The starting balance is not fixed by this test, so the gems are compared as a difference,
  // unlike the score.
  const int gemsBefore = State()["gems"].get<int>();
  Board({"00000", "00000", "00000", "00000", l + l + "000"});
  Ok("fixture tray single " + l);
  Ok("drag tray 4,2");
  Ok("wait 2");
  const nlohmann::json s = State();
  EXPECT_EQ(s["score"], c.score);
  EXPECT_EQ(s["giftPercent"], c.gift);
  EXPECT_FLOAT_EQ(s["gemPercent"].get<float>(), c.meterPercent);
  EXPECT_FLOAT_EQ(s["cashPercent"].get<float>(), c.meterPercent);
  EXPECT_EQ(s["gems"].get<int>() - gemsBefore, c.gems);
}

INSTANTIATE_TEST_SUITE_P(Scoring, OneMerge,
                         ::testing::Values(MergeCase{"ThreeOnes", 1, 10, 3, 1, 10},
                                           MergeCase{"ThreeGolden", 7, 500, 100, 50, 500}),
                         [](const auto& info) { return info.param.name; });

using ScoreKeeper = PlayHarness;

TEST_F(ScoreKeeper, AChainsThirdMergeOfFiveAddsBothBonusesButFillsOnlyByItsLevel) {
  // As the board reports the third merge of a chain whose group holds five levelThree dice.
  GameStats::Instance()->IncrementPlayerScore(FormulaType::MergeDice_3, 200, 500);
  Ok("wait 1");
  const nlohmann::json s = State();
  EXPECT_EQ(s["score"], 750);
  EXPECT_EQ(s["giftPercent"], 16);
  EXPECT_FLOAT_EQ(s["gemPercent"].get<float>(), 5);
}

TEST_F(ScoreKeeper, BonusesFloatOverTheCellTheComboHalfASecondAfterTheCombination) {
  // Lists the texts alive at this moment in child order, so the comparisons below also fix the
  // order in which they appear.
  auto texts = [] {
    std::vector<std::pair<std::string, float>> shown;  // message and scale
    for (FxPlayText* fx : Popups::CanvasFX()->GetComponentsInChildren<FxPlayText>())
      shown.emplace_back(fx->text->text, fx->transform().localScale.x);
    return shown;
  };
  using Shown = std::vector<std::pair<std::string, float>>;
  engine::GameObject* cell = GameBoard::Instance()->GetTileAt(4, 2)->gameObject();
  GameStats::Instance()->IncrementPlayerScore(FormulaType::MergeDice_1, 100, 200, 1, cell);
  ASSERT_EQ(texts(), (Shown{{"+100", 1.f}}));
  // The two waits lie on either side of the half second: at 0.3 s the combo must still be missing,
  // and at 0.6 s it must have joined, at its larger scale of 1.4.
  Ok("wait 0.3");
  EXPECT_EQ(texts(), (Shown{{"+100", 1.f}}));
  Ok("wait 0.3");
  EXPECT_EQ(texts(), (Shown{{"+100", 1.f}, {"+200", 1.4f}}));
  Ok("wait 2");
  EXPECT_TRUE(texts().empty()) << "they fade out and go";

  // With a combination bonus of 0 no "+0" is shown, and the combo has nothing to wait for.
  GameStats::Instance()->IncrementPlayerScore(FormulaType::MergeDice_2, 0, 500, 1, cell);
  EXPECT_EQ(texts(), (Shown{{"+500", 1.4f}})) << "a combo alone shows at once";
}

TEST_F(ScoreKeeper, APlacementScoresNothingButStillSavesTheGemBalance) {
  Ok("wait 1");
  const nlohmann::json before = State();
  // The file is deleted first, so finding it again at the end proves that it was written after
  // this point, although no number in it had to change.
  std::filesystem::remove(DataFile(DataGameSave::DATA_LOCAL_NAME));
  Ok("fixture tray single 1");
  Ok("drag tray 0,0");
  Ok("wait 1");
  const nlohmann::json after = State();
  EXPECT_EQ(after["board"][0][0], 1);
  for (const char* key : {"score", "gems", "giftPercent", "gemPercent", "cashPercent"}) EXPECT_EQ(after[key], before[key]) << key;
  EXPECT_TRUE(std::filesystem::exists(DataFile(DataGameSave::DATA_LOCAL_NAME)));
}

}  // namespace
