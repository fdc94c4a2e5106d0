// Process start to the first frame, headless and in a window, and the peak memory and the quit
// time of a headless run. Each iteration starts build/pipmerge afresh.
//   headless: until the answer to "frames 1" arrives (the first frame has run);
//   window:   until the log says "window shown" (on the display, or without one on SDL's
//             offscreen video driver, which the run's label then names).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/WorkCheck.h"

namespace {

// The game program with a pipe into its standard input and one from the stream we watch (its
// standard output or its standard error); the other stream goes nowhere.
struct Game {
  ChildProcess process;
  int in = -1, out = -1;

  Game(const std::vector<std::string>& args, bool watchStderr) {
    int inPipe[2], outPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0) return;
    ChildProcess::Streams streams{.in = inPipe[0]};
    (watchStderr ? streams.err : streams.out) = outPipe[1];
    process.Start(args, streams);
    close(inPipe[0]);
    close(outPipe[1]);
    in = inPipe[1];
    out = outPipe[0];
  }
  ~Game() {
    CloseInput();
    if (out >= 0) close(out);
  }
  void CloseInput() {
    if (in >= 0) close(in);
    in = -1;
  }
};

// Reads until a line containing `marker` arrives; false at end of stream.
bool WaitFor(int fd, const std::string& marker) {
  std::string seen;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
    if (seen.find(marker) != std::string::npos) return true;
  }
}

// Argument 1: every start on a new data directory (a new player: the save, keys and databases
// are made and flushed to disk); 0: a returning player, whose files are all there.
std::string DataDir(const benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("pipmerge-bench-start-" + std::to_string(getpid()));
  if (state.range(0)) std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  const std::string binary = std::string(PIPMERGE_BINARY_DIR) + "/pipmerge";
  long peakKiB = 0;
  double quitMs = 0;
  for (auto _ : state) {
    std::string dir = DataDir(state);
    auto start = std::chrono::steady_clock::now();
    Game child({binary, "--headless", "--data-dir", dir}, false);
    if (!bench::Require(state, child.process.Pid() > 0, "cannot start pipmerge")) return;
    const std::string script = "frames 1\n";
    const bool answered = write(child.in, script.data(), script.size()) >= 0 && WaitFor(child.out, "\"ok\":true");
    if (!bench::Require(state, answered, "no answer from pipmerge")) return;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Run a few seconds of game (the cash-reward engine connects to the embedded server), then
    // quit: how long the quit takes, and the peak memory of the whole run.
    const std::string play = "wait 3\n", quit = "app quit\n";
    const bool played = write(child.in, play.data(), play.size()) >= 0 && WaitFor(child.out, "\"ok\":true");
    if (!bench::Require(state, played, "pipmerge stopped answering")) break;
    auto quitStart = std::chrono::steady_clock::now();
    if (write(child.in, quit.data(), quit.size()) < 0) break;
    child.CloseInput();
    WaitFor(child.out, "\n\n");  // drains to the end
    rusage usage{};
    bench::Require(state, child.process.Reap(&usage) == 0, "pipmerge did not quit cleanly");
    quitMs = std::max(quitMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - quitStart).count());
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
  }
  state.counters["peakMiB"] = static_cast<double>(peakKiB) / 1024.0;
  state.counters["slowestQuitMs"] = quitMs;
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
    Game child({binary, "--data-dir", dir}, true);
    if (!bench::Require(state, child.process.Pid() > 0 && WaitFor(child.out, "window shown"), "pipmerge showed no window"))
      return;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    child.process.Signal(SIGTERM);  // SDL turns it into a quit notice
    child.CloseInput();
    WaitFor(child.out, "\n\n");
    bench::Require(state, child.process.Reap() == 0, "pipmerge did not close cleanly");
  }
}
BENCHMARK(BM_WindowStartToFirstFrame)->ArgName("newPlayer")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
