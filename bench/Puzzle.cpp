// The board's group search on a full board, and whole headless frames of the Play scene while
// a merge chain runs (slides, scoring, rises and the rescans between them) and while a
// rewarded video counts down over it.
#include <benchmark/benchmark.h>

#include "PlayGame.h"
#include "puzzle/GameBoard.h"
#include "puzzle/ProgressBars.h"
#include "puzzle/Tile.h"
#include "shell/PlayScene.h"
#include "support/WorkCheck.h"
#include "services/LocalPublisherSdk.h"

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
  bench::Require(state, startChain(), "the die was not placed");
  int frame = 0;
  for (auto _ : state) {
    engine::Engine::Frame(engine::HeadlessRunner::kFrameSeconds);
    if (++frame == kChainFrames) {
      state.PauseTiming();
      checkChain();
      bench::Require(state, startChain(), "the die was not placed");
      frame = 0;
      state.ResumeTiming();
    }
  }
  // A short run stops inside a chain: that chain is played out and checked all the same.
  for (; frame < kChainFrames; ++frame) engine::Engine::Frame(engine::HeadlessRunner::kFrameSeconds);
  checkChain();
  state.counters["chains"] = static_cast<double>(state.iterations() / kChainFrames);
}
BENCHMARK(BM_PlayFrameDuringMergeChain);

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
