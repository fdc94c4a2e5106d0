// Simulated game time per second of CPU: one simulated player of the economy simulator playing a
// quarter of an hour of the real game against the shipped rules, as `pipmerge-sim` plays each.
#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>

#include "SimPlayer.h"
#include "engine/core/Log.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

void BM_SimulatedPlayer(benchmark::State& state) {
  engine::Log::Init("");
  engine::Log::SetConsole(false);
  sim::PlayerSetup setup;
  setup.configPath = std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json";
  setup.configTag = "base";
  setup.hours = 0.25;
  setup.workDir = sim::SimPlayer::MakeWorkDir();
  double gameSeconds = 0, cpuSeconds = 0;
  int index = 0;
  for (auto _ : state) {
    const double cpu = ProcessCpuSeconds();
    const sim::PlayerResult result = sim::SimPlayer::Play(setup, index++);
    cpuSeconds += ProcessCpuSeconds() - cpu;
    // A player who never got to play measures nothing: the run is void.
    if (result.moves < 100 || result.playedHours < setup.hours) {
      state.SkipWithError("the simulated player did not play its quarter hour");
      return;
    }
    gameSeconds += result.playedHours * 3600;
  }
  state.counters["gameSecondsPerCpuSecond"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
  std::filesystem::remove_all(setup.workDir);
}
BENCHMARK(BM_SimulatedPlayer)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
