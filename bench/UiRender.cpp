// Cost of drawing interface frames in software at the default window size, and of a label whose
// text changes every frame (a counting score).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/render/Pixels.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// A screen of popups: a full-screen backdrop, rounded panels with titles and body text, icons.
Text* BuildScreen(bool turned) {
  Engine::ResetAll();
  auto* root = GameObject::Create("Canvas");
  root->transform().Stretch();
  auto* bg = root->AddComponent<Image>();
  bg->sprite = Sprite::VerticalGradient(8, 256, Color::Rgb(92, 62, 190), Color::Rgb(38, 24, 92));
  auto panel = Sprite::RoundedRect(96, 96, 36, Color::White(), 6, Color::Rgb(255, 255, 255, 90));
  auto icon = Sprite::Star(128, Color::White());
  Text* last = nullptr;
  for (int i = 0; i < 6; ++i) {
    auto* o = GameObject::Create("panel", root);
    o->transform().Place({0.5f, 0.5f}, {0, 750.f - i * 300}, {900, 260});
    o->transform().localRotation = turned ? 3.f * (i - 3) : 0;
    auto* img = o->AddComponent<Image>();
    img->sprite = panel;
    img->type = ImageType::Sliced;
    img->color = Color::Rgb(30, 18, 70, 235);
    auto* star = GameObject::Create("icon", o);
    star->transform().Place({0.5f, 0.5f}, {-360, 0}, {120, 120});
    star->AddComponent<Image>()->sprite = icon;
    auto* label = GameObject::Create("label", o);
    label->transform().Place({0.5f, 0.5f}, {60, 0}, {700, 200});
    last = label->AddComponent<Text>();
    last->text = "Collect <color=#FFD23C>$" + std::to_string(i + 1) + ".50</color> after a short video";
    last->fontSize = 44;
  }
  return last;
}

void RenderFrames(benchmark::State& state, bool turned, bool changingText) {
  Text* label = BuildScreen(turned);
  Renderer renderer{Canvas::DrawAll};
  SDL_Surface* target = Pixels::NewSurface(540, 960);
  int n = 0;
  for (auto _ : state) {
    if (changingText) label->text = "Score " + std::to_string(++n);
    renderer.RenderTo(target);
  }
  SDL_FreeSurface(target);
  Engine::ResetAll();
}

void BM_FrameUpright(benchmark::State& state) { RenderFrames(state, false, false); }
void BM_FrameTurnedPanels(benchmark::State& state) { RenderFrames(state, true, false); }
void BM_FrameWithCountingLabel(benchmark::State& state) { RenderFrames(state, false, true); }
}  // namespace

BENCHMARK(BM_FrameUpright)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTurnedPanels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithCountingLabel)->Unit(benchmark::kMillisecond);
