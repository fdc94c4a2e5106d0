// The board's group search on a full board, and whole headless frames of the Play scene while
// a merge chain runs (slides, scoring, rises and the rescans between them) and while a
// rewarded video counts down over it.
#include <benchmark/benchmark.h>

#include "PlayGame.h"
#include "puzzle/GameBoard.h"
#include "services/LocalPublisherSdk.h"

namespace {

void BM_FullBoardScan(benchmark::State& state) {
  PlayGame game;
  // A full board with no group: the search visits every cell and finds nothing.
  game.Run("fixture board 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1");
  GameBoard* board = GameBoard::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(board->FindGroups());
}
BENCHMARK(BM_FullBoardScan);

void BM_PlayFrameDuringMergeChain(benchmark::State& state) {
  PlayGame game;
  // One levelOne die dropped on (4,2) merges three times in a row: 1 → 2 → 3 → 4.
  auto startChain = [&] {
    game.Run("fixture board 0 0 0 0 0  0 0 0 0 0  0 0 2 0 0  0 0 2 0 0  1 1 0 3 3");
    game.Run("fixture tray single 1");
    game.Run("drag tray 4,2");
  };
  // Three chain steps of about 0.6 s each: 108 frames, then the board is set up again.
  constexpr int kChainFrames = 108;
  startChain();
  int frame = 0;
  for (auto _ : state) {
    engine::Engine::Frame(engine::HeadlessRunner::kFrameSeconds);
    if (++frame == kChainFrames) {
      state.PauseTiming();
      startChain();
      frame = 0;
      state.ResumeTiming();
    }
  }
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
  if (!sdk->AdvertOnScreen()) throw std::runtime_error("no advert on screen");
  for (auto _ : state) engine::Engine::Frame(engine::HeadlessRunner::kFrameSeconds);
  if (!sdk->AdvertOnScreen()) throw std::runtime_error("the advert closed during the run");
}
BENCHMARK(BM_PlayFrameWithRewardedVideoOnScreen);

}  // namespace

// A new game: the Play scene asked for again and built in the frame that loads it (the old
// scene's teardown included). Argument 1: a player who has finished the tutorial; 0: one who
// has not, whose screen carries the tutorial's overlays, hand and card too.
void BM_NewGameSceneBuild(benchmark::State& state) {
  PlayGame game;
  DataGameSave::data->isTutorialDone = state.range(0) == 1;
  for (auto _ : state) game.Run("scene Play");
}
BENCHMARK(BM_NewGameSceneBuild)->ArgName("tutorialDone")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
