// The board's group search on a full board, and whole headless frames of the Play scene while
// a merge chain runs (slides, scoring, rises and the rescans between them), while a golden merge
// celebrates and clears its block, and while a rewarded video counts down over it; the golden
// burst's rays drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlayGame.h"
#include "app/art/EffectArt.h"
#include "puzzle/GameBoard.h"
#include "puzzle/ProgressBars.h"
#include "puzzle/Tile.h"
#include "shell/PlayScene.h"
#include "shell/Vibration.h"
#include "support/RecordingRumbler.h"
#include "support/WorkCheck.h"
#include "services/LocalPublisherSdk.h"

using persistence::DataGameSave;
using shell::PlayScene;
using shell::Vibration;
using puzzle::GameBoard;

namespace {

void BM_FullBoardScan(benchmark::State& state) {
  PlayGame game;
  // A full board with no group: the search visits every cell and finds nothing.
  game.Run("fixture board 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1");
  GameBoard* board = GameBoard::Instance();
  for (auto _ : state) {
    auto groups = board->FindGroups();
    bench::Require(state, groups.empty() && board->GetTileAt(4, 4)->gamePiece(), "the board is not the full one without a group");
    benchmark::DoNotOptimize(groups);
  }
}
BENCHMARK(BM_FullBoardScan);

// Plays whole rounds frame by frame: `start` sets a round up (false: its die was refused), the
// timed frames run, and after `frames` frames `check` looks at how the round ended; a short run's
// last round is played out and checked all the same.
void PlayRounds(benchmark::State& state, int frames, const std::function<bool()>& start,
                const std::function<void()>& check) {
  auto step = [] { engine::Engine::Frame(engine::HeadlessRunner::kFrameSeconds); };
  bench::Require(state, start(), "the die was not placed");
  int frame = 0;
  for (auto _ : state) {
    step();
    if (++frame == frames) {
      state.PauseTiming();
      check();
      bench::Require(state, start(), "the die was not placed");
      frame = 0;
      state.ResumeTiming();
    }
  }
  for (; frame < frames; ++frame) step();
  check();
}

void BM_PlayFrameDuringMergeChain(benchmark::State& state) {
  // Offline, the cash features stay closed: with them open, a chain's gift-bar mark opens the
  // gift popup over the board and every later drop is refused.
  PlayGame game(PlayGame::RuleServer::None);
  // One levelOne die dropped on (4,2) merges three times in a row: 1 → 2 → 3 → 4, 785 points.
  const nlohmann::json chainEnd = nlohmann::json::parse(
      "[[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,4,0,0]]");
  constexpr int kChainScore = 785;
  int scoreAtDrop = 0;
  auto startChain = [&] {
    // The chain fills the gift bar; emptied before every drop, it never fills up.
    PlayScene::Instance()->progressBar->Percent(0);
    game.Run("fixture board 0 0 0 0 0  0 0 0 0 0  0 0 2 0 0  0 0 2 0 0  1 1 0 3 3");
    game.Run("fixture tray single 1");
    scoreAtDrop = game.Run("state")["score"].get<int>();
    return game.Run("drag tray 4,2").value("placed", false);
  };
  // The chain's end: the board holds the one levelFour die, the score rose by the chain's points.
  auto checkChain = [&] {
    const nlohmann::json after = game.Run("state");
    bench::Require(state, after["popups"].empty(), "a popup covers the board: " + after["popups"].dump());
    bench::Require(state, after["board"] == chainEnd, "the chain did not end in one levelFour die: " + after["board"].dump());
    const int scored = after["score"].get<int>() - scoreAtDrop;
    bench::Require(state, scored == kChainScore, "the chain scored " + std::to_string(scored));
  };
  // Three chain steps of about 0.6 s each: 108 frames, then the board is set up again.
  constexpr int kChainFrames = 108;
  PlayRounds(state, kChainFrames, startChain, checkChain);
  state.counters["chains"] = static_cast<double>(state.iterations() / kChainFrames);
}
BENCHMARK(BM_PlayFrameDuringMergeChain);

void BM_PlayFrameDuringGoldenMerge(benchmark::State& state) {
  PlayGame game(PlayGame::RuleServer::None);
  std::vector<RecordingRumbler::Played> rumbles;
  RecordingRumbler::Install(rumbles);
  // A golden die dropped between two golden dice in a full block: the celebration, then the clear.
  const nlohmann::json cleared = nlohmann::json::parse(
      "[[0,0,0,0,0],[0,0,0,0,0],[4,0,0,0,4],[0,0,0,0,0],[0,0,0,0,0]]");
  auto drop = [&] {
    // A golden merge fills the gift bar; emptied before each drop, every round draws alike.
    PlayScene::Instance()->progressBar->Percent(0);
    game.Run("fixture board 0 0 0 0 0  0 1 2 3 0  4 7 0 7 4  0 3 2 1 0  0 0 0 0 0");
    game.Run("fixture tray single 7");
    return game.Run("drag tray 2,2").value("placed", false);
  };
  auto check = [&] {
    // The rumbles at full strength: the golden merge's celebration.
    const auto celebrations = std::count_if(rumbles.begin(), rumbles.end(), [](const RecordingRumbler::Played& r) {
      return r.strength == Vibration::GoldenMerge.strength;
    });
    bench::Require(state, celebrations == 1, "celebrations in the round: " + std::to_string(celebrations));
    bench::Require(state, game.Run("state")["board"] == cleared, "the block was not cleared");
    rumbles.clear();
  };
  // Slides, celebration and clear take about 1.1 s; the clear's puffs have faded by 1.5 s.
  constexpr int kMergeFrames = 90;
  PlayRounds(state, kMergeFrames, drop, check);
}
BENCHMARK(BM_PlayFrameDuringGoldenMerge);

// The rays' picture, drawn once per run when the first golden merge celebrates.
void BM_GoldenBurstRays(benchmark::State& state) {
  for (auto _ : state) {
    auto rays = EffectArt::Sunburst(256, 12, engine::Color::Rgb(255, 214, 70));
    bench::Require(state, rays && rays->width() == 256, "no rays picture");
    benchmark::DoNotOptimize(rays);
  }
}
BENCHMARK(BM_GoldenBurstRays)->Unit(benchmark::kMillisecond);

void BM_PlayFrameWithRewardedVideoOnScreen(benchmark::State& state) {
  PlayGame game;
  // A video as long as the run, waiting for a player: its ring and seconds move every frame.
  auto sdk = std::make_shared<LocalPublisherSdk>("", LocalAdvertSettings{1e6f, 0, false});
  PublisherSdk::Install(sdk);
  sdk->Initialize(nullptr, nullptr);
  game.Run("frames 2");
  sdk->ShowRewardedVideo("wheel");
  game.Run("frames 2");
  for (auto _ : state) {
    engine::Engine::Frame(engine::HeadlessRunner::kFrameSeconds);
    bench::Require(state, sdk->AdvertOnScreen().has_value(), "no advert on screen");
  }
}
BENCHMARK(BM_PlayFrameWithRewardedVideoOnScreen);

}  // namespace

// A new game: the Play scene asked for again and built in the frame that loads it (the old
// scene's teardown included). Argument 1: a player who has finished the tutorial; 0: one who
// has not, whose screen carries the tutorial's overlays, hand and card too.
void BM_NewGameSceneBuild(benchmark::State& state) {
  PlayGame game;
  DataGameSave::data->isTutorialDone = state.range(0) == 1;
  for (auto _ : state) {
    const engine::Handle<engine::GameObject> oldBoard = GameBoard::Instance()->gameObject()->handle();
    game.Run("scene Play");
    bench::Require(state, !oldBoard && GameBoard::Instance(), "the Play scene was not built anew");
  }
}
BENCHMARK(BM_NewGameSceneBuild)->ArgName("tutorialDone")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
