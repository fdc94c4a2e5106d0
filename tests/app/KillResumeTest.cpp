// The game program killed with SIGKILL at random moments of a game that the driver plays, also
// in the middle of merge chains: the kept game on disk is always whole, every restart offers
// CONTINUE, continuing puts back exactly the kept dice (none lost, none doubled), and once its
// chain has replayed the board, score and tray are those of the last settled state before the
// kill or of the one before it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameProcess.h"
#include "persistence/KeptGameSave.h"
#include "support/FileText.h"

using persistence::KeptGame;
using persistence::KeptGameSave;
using persistence::KeptPiece;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::vector<std::string> QUICK_START{"--minLoadingTime", "0", "--waitTimeAfterLoadingFinished", "0",
                                           "--ruleServer", "http://127.0.0.1:9"};
constexpr int MOVES = 8;
// Headless frames run about a hundred times faster than real time, so the driver's moves come
// milliseconds apart where a player's come a second or more apart. After each move the player
// here looks at the board until the save writer has put it on disk (as it does within a
// player's second), however loaded the machine is.
constexpr auto LOOK_AT_MOST = std::chrono::seconds(10);
constexpr int KILLS_PER_GAME = 5;
constexpr const char* SETTLE = "wait 6";  // longer than any chain these games make

int CountDice(const json& board, const json& trayValues) {
  int dice = static_cast<int>(trayValues.size());
  for (const auto& row : board)
    for (const auto& cell : row) dice += cell.get<int>() > 0;
  return dice;
}

json Board(const KeptGame& game) {
  json rows = json::array();
  for (const auto& row : game.levels) rows.push_back(row);
  return rows;
}

json Tray(const KeptGame& game) {
  switch (game.tray.kind) {
    case KeptPiece::Kind::Single: return {{"kind", "single"}, {"values", {game.tray.values[0]}}, {"rotation", 0}};
    case KeptPiece::Kind::Pair:
      return {{"kind", "pair"}, {"values", game.tray.values}, {"rotation", game.tray.quarterTurns * 90}};
    case KeptPiece::Kind::None: break;
  }
  return {{"kind", "none"}, {"values", json::array()}, {"rotation", 0}};
}

// A player's move for `state`: the cell with the most equal neighbours (so that chains happen),
// a pair laid flat, or upright after a tap when it fits nowhere flat. Empty when the game is over.
std::vector<std::string> Move(const json& state) {
  if (!state["popups"].empty() || state["tray"]["kind"] == "none") return {};
  const json& board = state["board"];
  auto empty = [&](int r, int c) { return r >= 0 && r < 5 && c >= 0 && c < 5 && board[r][c] == 0; };
  auto likes = [&](int r, int c, int level) {
    int n = 0;
    for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      if (r + dr >= 0 && r + dr < 5 && c + dc >= 0 && c + dc < 5 && board[r + dr][c + dc] == level) ++n;
    return n;
  };
  const bool pair = state["tray"]["kind"] == "pair";
  const int first = state["tray"]["values"][0];
  for (bool upright : {false, true}) {
    int bestScore = -1, bestR = 0, bestC = 0;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) {
        if (!empty(r, c) || (pair && !(upright ? empty(r + 1, c) : empty(r, c + 1)))) continue;
        int score = likes(r, c, first);
        if (score > bestScore) bestScore = score, bestR = r, bestC = c;
      }
    if (bestScore < 0) {
      if (!pair) return {};
      continue;
    }
    std::vector<std::string> lines;
    if (upright) lines.push_back("tap tray");  // 270°: the second die below the first
    lines.push_back("drag tray " + std::to_string(bestR) + "," + std::to_string(bestC));
    lines.push_back(SETTLE);
    lines.push_back("state");
    return lines;
  }
  return {};
}

// What must come back: the board, score, tray and gift bar of a settled state.
json Settled(const json& state) {
  return {{"board", state["board"]}, {"score", state["score"]}, {"tray", state["tray"]},
          {"giftPercent", state["giftPercent"]}};
}

class KillResume : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    root_ = fs::path(PIPMERGE_BINARY_DIR) / "test-data" / "KillResume" / std::to_string(GetParam());
    fs::remove_all(root_);
  }
  // A failed game's directories stay for a look at their files and logs.
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }

  fs::path FreshDir(const std::string& name) const {
    fs::path dir = root_ / name;
    fs::create_directories(dir);
    std::ofstream(dir / "datagame") << R"({"isTutorialDone":true,"bestScore":5})";
    return dir;
  }
  std::vector<std::string> Flags() const {
    auto flags = QUICK_START;
    flags.insert(flags.end(), {"--seed", std::to_string(GetParam())});
    return flags;
  }
  static json StartPlaying(GameProcess& game, const fs::path& dir) {
    game.Ask("wait 1.5");
    game.Ask("press HomeScene.OnPlay");
    return Play(game, dir, {"wait 1", "state"});
  }
  // Runs a move's lines, answers read in step, then looks at the board; gives the last answer,
  // the state.
  static json Play(GameProcess& game, const fs::path& dir, const std::vector<std::string>& lines) {
    std::string last;
    for (const auto& line : lines) last = game.Ask(line);
    json state = json::parse(last, nullptr, false);
    if (state.is_discarded() || !state["popups"].empty()) return state;  // an ended game is not kept
    const auto until = std::chrono::steady_clock::now() + LOOK_AT_MOST;
    while (std::chrono::steady_clock::now() < until) {
      std::string problem;
      auto kept = KeptGameSave::Read(FileText(dir / KeptGameSave::FILE_NAME), problem);
      if (kept && Board(*kept) == state["board"] && Tray(*kept) == state["tray"] && kept->score == state["score"])
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return state;
  }

  fs::path root_;
};

TEST_P(KillResume, KilledAtRandomMomentsTheGameComesBackWholeThroughContinue) {
  // The game played to the end of its moves without a kill: the settled state after each move,
  // the lines of each move and how long each took.
  std::vector<json> settled;
  std::vector<std::vector<std::string>> moves;
  std::vector<std::chrono::microseconds> took;
  {
    const fs::path dir = FreshDir("reference");
    GameProcess game(dir.string(), Flags());
    settled.push_back(StartPlaying(game, dir));
    for (int m = 0; m < MOVES; ++m) {
      auto lines = Move(settled.back());
      if (lines.empty()) break;
      auto start = std::chrono::steady_clock::now();
      std::string last;
      for (const auto& line : lines) last = game.Ask(line);
      took.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
      json after = json::parse(last, nullptr, false);
      ASSERT_FALSE(after.is_discarded());
      moves.push_back(lines);
      settled.push_back(after);
    }
  }
  ASSERT_GE(moves.size(), 3u);
  int merges = 0;
  for (size_t m = 1; m < settled.size(); ++m)
    merges += CountDice(settled[m]["board"], json::array()) < CountDice(settled[m - 1]["board"], json::array());
  EXPECT_GT(merges, 0) << "the player's moves make merges, so kills can land in chains";

  std::mt19937 random(static_cast<unsigned>(GetParam()));
  for (int kill = 0; kill < KILLS_PER_GAME; ++kill) {
    const int m = std::uniform_int_distribution<int>(0, static_cast<int>(moves.size()) - 1)(random);
    const auto at = std::chrono::microseconds(
        std::uniform_int_distribution<long long>(0, took[m].count())(random));
    SCOPED_TRACE("kill " + std::to_string(kill) + " during move " + std::to_string(m + 1) + " after " +
                 std::to_string(at.count()) + " µs");
    const fs::path dir = FreshDir("kill" + std::to_string(kill));
    {
      GameProcess game(dir.string(), Flags());
      ASSERT_EQ(Settled(StartPlaying(game, dir)), Settled(settled[0])) << "the game replays as the reference did";
      for (int k = 0; k < m; ++k) ASSERT_EQ(Settled(Play(game, dir, moves[k])), Settled(settled[k + 1]));
      for (const auto& line : moves[m]) game.Send(line);
      std::this_thread::sleep_for(at);
      game.Kill();
    }

    // Whole on disk, never torn.
    std::string problem;
    auto kept = KeptGameSave::Read(FileText(dir / KeptGameSave::FILE_NAME), problem);
    ASSERT_TRUE(kept) << problem;

    GameProcess game(dir.string(), QUICK_START);
    game.Ask("wait 1.5");
    json home = json::parse(game.Ask("state"));
    ASSERT_EQ(home["scene"], "Home");
    EXPECT_EQ(home["keptGame"], true) << "CONTINUE is offered";
    ASSERT_EQ(json::parse(game.Ask("press HomeScene.OnContinue"))["ok"], true);
    game.Ask("frames 2");
    json restored = json::parse(game.Ask("state"));
    EXPECT_EQ(restored["board"], Board(*kept)) << "the kept dice, none lost, none doubled";
    EXPECT_EQ(restored["tray"], Tray(*kept));
    EXPECT_EQ(restored["score"], kept->score);
    EXPECT_EQ(CountDice(restored["board"], restored["tray"]["values"]), CountDice(Board(*kept), Tray(*kept)["values"]));

    game.Ask(SETTLE);  // a chain cut short merges on
    json resumed = Settled(json::parse(game.Ask("state")));
    const bool before = resumed == Settled(settled[m]);
    const bool after = resumed == Settled(settled[m + 1]);
    EXPECT_TRUE(before || after) << "kept " << KeptGameSave::Write(*kept) << "\nrestored " << restored.dump()
                                 << "\nresumed " << resumed.dump() << "\nbefore the move " << Settled(settled[m]).dump()
                                 << "\nafter it " << Settled(settled[m + 1]).dump();
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0);
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      EXPECT_EQ(name.find(".tmp."), std::string::npos) << "a temporary file was left: " << name;
      EXPECT_EQ(name.find(".bad."), std::string::npos) << "a file was refused: " << name;
    }
  }
}

// Eight games of five kills each: forty kills.
INSTANTIATE_TEST_SUITE_P(Games, KillResume, ::testing::Range(1, 9));

}  // namespace
