// The game in a real window under Xvfb (started by the program itself; without Xvfb these
// benchmarks are left out with a message):
//  - BM_IdleWindowCpu: the process's CPU time (getrusage) over 10 s of an idle Home or Play
//    screen, as a share of one core (goal: at most 0.03);
//  - BM_WindowDraw: one whole frame of a screen drawn and presented, at windowScale 1
//    (1080 × 1920, goal 8 ms) and 2 (2160 × 3840, goal 12 ms); the time is the wall time, and
//    process_cpu_ms counts every thread's CPU time per frame (Mesa's drawing threads too);
//  - BM_WindowFrames: every frame of a moment of play as the window draws it (only where the
//    picture changed, when the window keeps its frame): the wall time of each frame's drawing
//    and showing, as its mean, 95th percentile and longest, how many frames were drawn whole,
//    and how many copied their unchanged first draws from a kept layer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "PlayGame.h"
#include "app/art/UiKit.h"
#include "engine/backend/Engine.h"
#include "engine/backend/WindowBackend.h"
#include "engine/core/SceneManager.h"
#include "support/WorkCheck.h"
#include "support/XvfbDisplay.h"

namespace {

struct Screen {
  const char* name;
  std::vector<const char*> lines;  // from a finished-tutorial game in the Play scene
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"Home", {"scene Home", "wait 3"}},
      {"Play", {"fixture board 1 2 0 0 3 0 4 0 5 0 0 0 6 0 0 2 0 0 1 0 0 3 0 0 7", "fixture tray pair 2 3", "wait 2"}},
      {"PlayTurnedPair",
       {"fixture board 1 2 0 0 3 0 4 0 5 0 0 0 6 0 0 2 0 0 1 0 0 3 0 0 7", "fixture tray pair 2 3", "wait 2", "tap tray",
        "wait 1"}},
      // Half-way through the golden merge's celebration: rays, glow and stars over the shaken board.
      {"GoldenMerge",
       {"fixture board 0 0 0 0 0 0 1 2 3 0 4 7 0 7 4 0 3 2 1 0 0 0 0 0 0", "fixture tray single 7", "drag tray 2,2",
        "frames 30"}},
      {"Pause", {"wait 2", "press PlayScene.OnPause", "wait 1"}},
      {"GameOver",
       {"fixture board 1 2 3 4 5 2 3 4 5 6 3 4 5 6 1 4 5 6 1 2 5 6 1 2 0", "fixture tray single 3", "drag tray 4,4",
        "wait 4"}},
  };
  return screens;
}

// Moments of play, from a finished-tutorial game in the Play scene with the window open.
const std::vector<Screen>& Moments() {
  static const std::vector<Screen> moments = {
      {"MergeChain",
       {"fixture board 1 1 0 2 2 0 0 3 3 0 0 0 0 0 0 4 4 0 0 0 0 0 0 0 0", "fixture tray single 1", "wait 1",
        "drag tray 0,2", "wait 3"}},
      {"TurnAndPlacePair",
       {"fixture board 1 2 0 0 3 0 4 0 5 0 0 0 6 0 0 2 0 0 1 0 0 3 0 0 7", "fixture tray pair 2 3", "wait 1",
        "tap tray", "wait 0.5", "tap tray", "wait 0.5", "drag tray 4,1", "wait 2"}},
      {"GoldenMerge",
       {"fixture board 0 0 0 0 0 0 1 2 3 0 4 7 0 7 4 0 3 2 1 0 0 0 0 0 0", "fixture tray single 7", "wait 1",
        "drag tray 2,2", "wait 3"}},
      {"PauseOpenClose", {"wait 1", "press PlayScene.OnPause", "wait 1", "key back", "wait 1"}},
      {"ToHome", {"wait 1", "scene Home", "wait 3"}},
  };
  return moments;
}

double CpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

std::string RendererName(const engine::WindowBackend& window) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window.sdlRenderer(), &info);
  return info.name ? info.name : "?";
}

// A game shown in a window `windowScale` × 1080 × 1920 large, once the lines `before` ran.
struct ShownGame {
  PlayGame game{PlayGame::RuleServer::None};
  engine::WindowBackend window;
  bool ok = false;

  ShownGame(const std::vector<const char*>& before, float windowScale) {
    for (const char* line : before) game.Run(line);
    ok = window.Open(windowScale / 0.5f, "Pipmerge");
    window.renderer().letterboxColor = ui::colors::kNight;
  }
};

void BM_IdleWindowCpu(benchmark::State& state, const Screen& screen) {
  ShownGame shown(screen.lines, 0.5f);
  bench::Require(state, shown.ok, "no window");
  const std::string scene = engine::SceneManager::ActiveScene();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    const int64_t framesStart = engine::Time::frameCount, drawnStart = shown.window.renderer().presentedFrames();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) shown.window.RunFrame();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["core_share"] = (CpuSeconds() - cpuStart) / wall;
    state.counters["frames"] = static_cast<double>(engine::Time::frameCount - framesStart);
    state.counters["drawn"] = static_cast<double>(shown.window.renderer().presentedFrames() - drawnStart);
    bench::Require(state, engine::Time::frameCount > framesStart, "no frame ran");
    bench::Require(state, engine::SceneManager::ActiveScene() == scene, "the screen changed");
  }
  state.SetLabel(RendererName(shown.window));
}

void BM_WindowDraw(benchmark::State& state, const Screen& screen, float windowScale) {
  ShownGame shown(screen.lines, windowScale);
  bench::Require(state, shown.ok, "no window");
  engine::Renderer& renderer = shown.window.renderer();
  const double cpuStart = CpuSeconds();
  for (auto _ : state) {
    const int64_t before = renderer.presentedFrames();
    renderer.Invalidate();
    shown.window.Present();
    bench::Require(state, renderer.presentedFrames() == before + 1, "the frame was not drawn");
  }
  // Every thread of the process: under Xvfb the OpenGL renderer's drawing runs on Mesa's threads.
  state.counters["process_cpu_ms"] =
      benchmark::Counter((CpuSeconds() - cpuStart) * 1000, benchmark::Counter::kAvgIterations);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(shown.window.sdlRenderer(), &w, &h);
  state.SetLabel(RendererName(shown.window) + " " + std::to_string(w) + "x" + std::to_string(h));
}

void BM_WindowFrames(benchmark::State& state, const Screen& moment, float windowScale) {
  ShownGame shown({}, windowScale);
  bench::Require(state, shown.ok, "no window");
  PlayGame& game = shown.game;
  engine::WindowBackend& window = shown.window;
  std::vector<double> drawMs;
  engine::Engine::SetRenderHook([&] {
    const auto start = std::chrono::steady_clock::now();
    const int64_t before = window.renderer().presentedFrames();
    window.Present();
    if (window.renderer().presentedFrames() > before)
      drawMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  });
  for (auto _ : state) {
    const int64_t partly = window.renderer().partlyDrawnFrames(), presented = window.renderer().presentedFrames(),
                  layered = window.renderer().layeredFrames();
    for (const char* line : moment.lines) game.Run(line);
    bench::Require(state, !drawMs.empty(), "no frame was drawn");
    std::sort(drawMs.begin(), drawMs.end());
    double sum = 0;
    for (double ms : drawMs) sum += ms;
    state.counters["frames"] = static_cast<double>(drawMs.size());
    state.counters["whole"] =
        static_cast<double>(window.renderer().presentedFrames() - presented - (window.renderer().partlyDrawnFrames() - partly));
    state.counters["layered"] = static_cast<double>(window.renderer().layeredFrames() - layered);
    state.counters["mean_ms"] = sum / static_cast<double>(drawMs.size());
    state.counters["p95_ms"] = drawMs[drawMs.size() * 95 / 100];
    state.counters["max_ms"] = drawMs.back();
  }
  engine::Engine::SetRenderHook(nullptr);
  state.SetLabel(RendererName(window));
}

const bool kRegistered = [] {
  if (!XvfbServer::Installed()) {
    std::fprintf(stderr, "window benchmarks left out: Xvfb is not installed (Debian package xvfb)\n");
    return false;
  }
  if (bench::XvfbDisplay::Shared().empty()) {
    std::fprintf(stderr, "window benchmarks left out: Xvfb did not start\n");
    return false;
  }
  for (const Screen& screen : Screens()) {
    if (std::string(screen.name) == "Home" || std::string(screen.name) == "Play")
      benchmark::RegisterBenchmark((std::string("BM_IdleWindowCpu/") + screen.name).c_str(), BM_IdleWindowCpu, screen)
          ->Iterations(1)
          ->Unit(benchmark::kSecond);
    for (float scale : {1.f, 2.f})
      benchmark::RegisterBenchmark(
          (std::string("BM_WindowDraw/") + screen.name + "/windowScale:" + std::to_string(static_cast<int>(scale))).c_str(),
          BM_WindowDraw, screen, scale)
          ->Unit(benchmark::kMillisecond);
  }
  for (const Screen& moment : Moments())
    for (float scale : {1.f, 2.f})
      benchmark::RegisterBenchmark(
          (std::string("BM_WindowFrames/") + moment.name + "/windowScale:" + std::to_string(static_cast<int>(scale))).c_str(),
          BM_WindowFrames, moment, scale)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
