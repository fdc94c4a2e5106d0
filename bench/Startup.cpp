// Process start to the first frame, headless and in a window, and the peak memory and the quit
// time of a headless run. Each iteration starts build/pipmerge afresh.
//   headless: until the answer to "frames 1" arrives (the first frame has run), beside the same
//             for a minimal SDL program with the dummy video driver started just before it
//             (`minimalSdlMs`); `timesMinimalSdl` is the game's time over that program's, which
//             holds on a busy machine where the times themselves do not (goal: at most 2);
//   window:   until the log says "window shown" (on the display, or without one on SDL's
//             offscreen video driver, which the run's label then names).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/WorkCheck.h"

namespace {

// The game program with a pipe into its standard input and one from the stream we watch (its
// standard output or its standard error); the other stream goes nowhere.
bool Spawn(ChildProcess& game, const std::vector<std::string>& args, bool watchStderr) {
  ChildProcess::Streams streams{.in = ChildProcess::PIPE};
  (watchStderr ? streams.err : streams.out) = ChildProcess::PIPE;
  return game.Start(args, streams);
}

// Reads until a line containing `marker` arrives; false at end of stream.
bool WaitFor(ChildProcess& game, const std::string& marker) {
  while (const std::optional<std::string> line = game.ReadLine())
    if (line->find(marker) != std::string::npos) return true;
  return false;
}

// Reads to the end of the stream: until the program has ended.
void Drain(ChildProcess& game) {
  while (game.ReadLine()) {
  }
}

// Sends `line` to its standard input.
bool Send(ChildProcess& game, const std::string& line) {
  const std::string text = line + "\n";
  return write(game.Input(), text.data(), text.size()) >= 0;
}

// Argument 1: every start on a new data directory (a new player: the save, keys and databases
// are made and flushed to disk); 0: a returning player, whose files are all there.
std::string DataDir(const benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("pipmerge-bench-start-" + std::to_string(getpid()));
  if (state.range(0)) std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Seconds from starting `args` to its answer to "frames 1"; nothing when it never answered.
std::optional<double> StartToAnswer(ChildProcess& program, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  if (!Spawn(program, args, false) || !Send(program, "frames 1") || !WaitFor(program, "\"ok\":true")) return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  const std::string binary = std::string(PIPMERGE_BINARY_DIR) + "/pipmerge";
  const std::string anchor = std::string(PIPMERGE_BINARY_DIR) + "/bench/pipmerge-bench-minimal-sdl";
  long peakKiB = 0;
  double quitMs = 0, gameSeconds = 0, anchorSeconds = 0;
  for (auto _ : state) {
    std::string dir = DataDir(state);
    ChildProcess minimal;
    const std::optional<double> minimalSeconds = StartToAnswer(minimal, {anchor});
    if (!bench::Require(state, minimalSeconds.has_value(), "no answer from the minimal SDL program")) return;
    minimal.CloseInput();
    Drain(minimal);
    if (!bench::Require(state, minimal.Reap() == 0, "the minimal SDL program failed")) return;
    anchorSeconds += *minimalSeconds;
    ChildProcess game;
    const std::optional<double> seconds = StartToAnswer(game, {binary, "--headless", "--data-dir", dir});
    if (!bench::Require(state, seconds.has_value(), "no answer from pipmerge")) return;
    state.SetIterationTime(*seconds);
    gameSeconds += *seconds;
    // Run a few seconds of game (the cash-reward engine connects to the embedded server), then
    // quit: how long the quit takes, and the peak memory of the whole run.
    const bool played = Send(game, "wait 3") && WaitFor(game, "\"ok\":true");
    if (!bench::Require(state, played, "pipmerge stopped answering")) break;
    auto quitStart = std::chrono::steady_clock::now();
    if (!Send(game, "app quit")) break;
    game.CloseInput();
    Drain(game);
    rusage usage{};
    bench::Require(state, game.Reap(&usage) == 0, "pipmerge did not quit cleanly");
    quitMs = std::max(quitMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - quitStart).count());
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
  }
  state.counters["peakMiB"] = static_cast<double>(peakKiB) / 1024.0;
  state.counters["slowestQuitMs"] = quitMs;
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["minimalSdlMs"] = anchorSeconds * 1000 / runs;
  state.counters["timesMinimalSdl"] = anchorSeconds > 0 ? gameSeconds / anchorSeconds : 0;
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->ArgName("newPlayer")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowStartToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    state.SetLabel("offscreen video driver");
  }
  const std::string binary = std::string(PIPMERGE_BINARY_DIR) + "/pipmerge";
  for (auto _ : state) {
    std::string dir = DataDir(state);
    auto start = std::chrono::steady_clock::now();
    ChildProcess game;
    if (!bench::Require(state, Spawn(game, {binary, "--data-dir", dir}, true) && WaitFor(game, "window shown"),
                        "pipmerge showed no window"))
      return;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    game.Signal(SIGTERM);  // SDL turns it into a quit notice
    game.CloseInput();
    Drain(game);
    bench::Require(state, game.Reap() == 0, "pipmerge did not close cleanly");
  }
}
BENCHMARK(BM_WindowStartToFirstFrame)->ArgName("newPlayer")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
