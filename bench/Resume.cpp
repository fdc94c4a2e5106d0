// The kept game: its text for a full board, the writer's atomic write of it, reading it back and
// rebuilding the board, and what a frame of the Play scene costs when it hands saves to a writer
// whose every fsync takes 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "PlayGame.h"
#include "support/FullKeptGame.h"
#include "support/WorkCheck.h"
#include "puzzle/GameBoard.h"
#include "puzzle/Tile.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SaveWriter.h"
#include "persistence/KeptGameSave.h"
#include "puzzle/GameKeeper.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/TwoPiece.h"

using persistence::DataGameSave;
using persistence::KeptGame;
using persistence::KeptGameSave;
using puzzle::GameBoard;
using puzzle::GameKeeper;
using puzzle::GeneratePieces;
using puzzle::TwoPiece;

namespace {

void BM_KeptGameText(benchmark::State& state) {
  const KeptGame game = FullKeptGame();
  // The text must read back as the board it was made from; each one written is that text.
  const std::string reference = KeptGameSave::Write(game);
  std::string problem;
  const auto back = KeptGameSave::Read(reference, problem);
  if (!bench::Require(state, back && back->levels == game.levels && back->score == game.score, "the text does not read back"))
    return;
  for (auto _ : state) {
    const std::string text = KeptGameSave::Write(game);
    if (!bench::Require(state, text == reference, "the text differs from the board's")) break;
  }
}
BENCHMARK(BM_KeptGameText);

// What the frame thread does to keep a board with one cell left (a full one has ended the game):
// read the board, tray and counters, and hand their text to the writer.
void BM_KeptGameCaptureAndHandOff(benchmark::State& state) {
  PlayGame game;
  game.Run("fixture board 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 0");
  game.Run("frames 2");
  for (auto _ : state) {
    auto kept = GameKeeper::Capture();
    if (!kept) {
      state.SkipWithError("the board did not settle");
      break;
    }
    KeptGameSave::Keep(*kept);
  }
  engine::SaveWriter::Wait();
}
BENCHMARK(BM_KeptGameCaptureAndHandOff);

// The writer thread's part: the atomic write, fsyncs included (the disk's speed, not the game's).
void BM_KeptGameAtomicWrite(benchmark::State& state) {
  PlayGame game;
  const std::string text = KeptGameSave::Write(FullKeptGame());
  const std::string path = engine::DataDir::File("bench.json");
  for (auto _ : state)
    if (!bench::Require(state, engine::Files::WriteAtomic(path, text), "the write failed")) break;
  bench::Require(state, engine::Files::Read(path).value_or("") == text, "the file does not hold the text");
}
BENCHMARK(BM_KeptGameAtomicWrite)->Unit(benchmark::kMicrosecond);

// CONTINUE: the file read and checked, and the full board, tray, preview and slots rebuilt on a
// freshly built Play scene.
void BM_KeptGameReadAndRebuild(benchmark::State& state) {
  PlayGame game;
  const std::string path = engine::DataDir::File("continued.json");
  engine::Files::WriteAtomic(path, KeptGameSave::Write(FullKeptGame()));
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneManager::LoadScene("Play");
    engine::SceneManager::ApplyPendingLoad();
    engine::Engine::Frame(1 / 60.f);  // the scene's components start
    state.ResumeTiming();
    std::string problem;
    auto kept = KeptGameSave::Read(engine::Files::Read(path).value_or(""), problem);
    if (!kept) {
      state.SkipWithError(problem.c_str());
      break;
    }
    GameKeeper::Restore(*kept);
    state.PauseTiming();
    auto* board = GameBoard::Instance();
    int dice = 0;
    for (int r = 0; board && r < KeptGame::SIDE; ++r)
      for (int c = 0; c < KeptGame::SIDE; ++c) dice += board->GetTileAt(r, c) && board->GetTileAt(r, c)->gamePiece();
    const bool rebuilt = bench::Require(state, dice == KeptGame::SIDE * KeptGame::SIDE, "the board was not rebuilt full");
    state.ResumeTiming();
    if (!rebuilt) break;
  }
}
// A fixed count: the untimed scene builds between iterations would otherwise take minutes.
BENCHMARK(BM_KeptGameReadAndRebuild)->Iterations(500)->Unit(benchmark::kMicrosecond);

bool SlowFsync(const char* step) {
  if (std::string(step) == "flush") std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return true;
}

// A Play frame; with argument 1 each frame also saves the player model (as a gem award does) and
// turns the pair, so that the kept game is handed to the writer too. Every fsync takes 100 ms.
void BM_PlayFrameWithSaves(benchmark::State& state) {
  const bool saving = state.range(0) == 1;
  PlayGame game;
  game.Run("fixture board 1 2 1 2 0 0 0 0 0 0 3 4 3 4 0 0 0 0 0 0 5 0 5 0 0");
  game.Run("fixture tray pair 1 2");
  game.Run("frames 2");
  auto* pair = GeneratePieces::Instance()->currentPiece->GetComponent<TwoPiece>();
  engine::Files::SetStepHook(SlowFsync);
  int turn = 0;
  for (auto _ : state) {
    if (saving) {
      DataGameSave::SaveToLocal();
      ++turn;
    }
    pair->SetQuarterTurns(turn);
    const int64_t frame = engine::Time::frameCount;
    engine::Engine::Frame(1 / 60.f);
    if (!bench::Require(state, engine::Time::frameCount == frame + 1 && pair->QuarterTurns() == turn % 4,
                        "the frame did not run with the turned pair"))
      break;
  }
  engine::SaveWriter::Wait();
  engine::Files::SetStepHook(nullptr);
}
BENCHMARK(BM_PlayFrameWithSaves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
