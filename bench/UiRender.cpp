// Cost of drawing interface frames in software at the default window size, of a label whose
// text changes every frame (a counting score, plain or between symbols from the symbol font), and
// of popups fading under canvas groups.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/render/Pixels.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "support/WorkCheck.h"

using namespace engine;

namespace {
// A screen of popups: a full-screen backdrop, rounded panels with titles and body text, icons.
// Every panel sits under its own canvas group, and all of them under one more, as popups do.
struct Screen {
  Text* label;        // the last panel's
  CanvasGroup* fade;  // above every panel
};
Screen BuildScreen(bool turned) {
  Engine::ResetAll();
  auto* root = GameObject::Create("Canvas");
  root->transform().Stretch();
  auto* bg = root->AddComponent<Image>();
  bg->sprite = Sprite::VerticalGradient(8, 256, Color::Rgb(92, 62, 190), Color::Rgb(38, 24, 92));
  auto* popups = GameObject::Create("popups", root);
  popups->transform().Stretch();
  Screen screen{nullptr, popups->AddComponent<CanvasGroup>()};
  auto panel = Sprite::RoundedRect(96, 96, 36, Color::White(), 6, Color::Rgb(255, 255, 255, 90));
  auto icon = Sprite::Star(128, Color::White());
  for (int i = 0; i < 6; ++i) {
    auto* o = GameObject::Create("panel", popups);
    o->transform().Place({0.5f, 0.5f}, {0, 750.f - i * 300}, {900, 260});
    o->transform().localRotation = turned ? 3.f * (i - 3) : 0;
    o->AddComponent<CanvasGroup>();
    auto* img = o->AddComponent<Image>();
    img->sprite = panel;
    img->type = ImageType::Sliced;
    img->color = Color::Rgb(30, 18, 70, 235);
    auto* star = GameObject::Create("icon", o);
    star->transform().Place({0.5f, 0.5f}, {-360, 0}, {120, 120});
    star->AddComponent<Image>()->sprite = icon;
    auto* label = GameObject::Create("label", o);
    label->transform().Place({0.5f, 0.5f}, {60, 0}, {700, 200});
    screen.label = label->AddComponent<Text>();
    screen.label->text = "Collect <color=#FFD23C>$" + std::to_string(i + 1) + ".50</color> after a short video";
    screen.label->fontSize = 44;
  }
  return screen;
}

// A hash of every pixel of the frame.
size_t FrameHash(SDL_Surface* s) {
  return std::hash<std::string_view>{}(
      std::string_view(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h));
}

// What changes from one frame to the next.
enum class Change { None, Score, SymbolScore, Fade };

// Untimed around each frame, the target is painted a colour the screen never shows, and after
// it the whole frame is compared: a steady screen must come out the same every time, a
// changing one different from the frame before.
void RenderFrames(benchmark::State& state, bool turned, Change change) {
  const Screen screen = BuildScreen(turned);
  Renderer renderer{Canvas::DrawAll};
  SDL_Surface* target = Pixels::NewSurface(540, 960);
  const Uint32 unpainted = SDL_MapRGBA(target->format, 255, 0, 255, 255);
  SDL_FillRect(target, nullptr, unpainted);
  const size_t blank = FrameHash(target);
  renderer.RenderTo(target);
  size_t previous = FrameHash(target);
  const size_t first = previous;
  bench::Require(state, first != blank, "nothing was drawn");
  int n = 0;
  for (auto _ : state) {
    ++n;
    if (change == Change::Score) screen.label->text = "Score " + std::to_string(n);
    if (change == Change::SymbolScore) screen.label->text = "\u2605 Score " + std::to_string(n) + " \u2714\u2714";
    if (change == Change::Fade) screen.fade->alpha = n % 2 ? 0.6f : 0.9f;
    renderer.RenderTo(target);
    state.PauseTiming();
    const size_t drawn = FrameHash(target);
    if (change != Change::None)
      bench::Require(state, drawn != previous, "the change did not reach the frame");
    else
      bench::Require(state, drawn == first, "the frame was not drawn whole");
    previous = drawn;
    SDL_FillRect(target, nullptr, unpainted);
    state.ResumeTiming();
  }
  SDL_FreeSurface(target);
  Engine::ResetAll();
}

void BM_FrameUpright(benchmark::State& state) { RenderFrames(state, false, Change::None); }
void BM_FrameTurnedPanels(benchmark::State& state) { RenderFrames(state, true, Change::None); }
void BM_FrameWithCountingLabel(benchmark::State& state) { RenderFrames(state, false, Change::Score); }
void BM_FrameWithCountingSymbolLabel(benchmark::State& state) { RenderFrames(state, false, Change::SymbolScore); }
void BM_FrameOfFadingPopups(benchmark::State& state) { RenderFrames(state, false, Change::Fade); }
}  // namespace

BENCHMARK(BM_FrameUpright)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTurnedPanels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithCountingLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithCountingSymbolLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfFadingPopups)->Unit(benchmark::kMillisecond);
