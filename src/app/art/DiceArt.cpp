#include "app/art/DiceArt.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <utility>
#include <vector>

#include "app/art/Raster.h"

namespace {
using engine::Color;

void FillStar(Raster& c, float cx, float cy, float outer, float inner, Color color) {
  // Point-in-polygon with 4 × 4 supersampling for smooth edges.
  float pts[20];
  for (int i = 0; i < 10; ++i) {
    float a = -static_cast<float>(M_PI) / 2 + i * static_cast<float>(M_PI) / 5;
    float rad = i % 2 == 0 ? outer : inner;
    pts[2 * i] = cx + rad * std::cos(a);
    pts[2 * i + 1] = cy + rad * std::sin(a);
  }
  auto inside = [&](float x, float y) {
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
      float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
  for (int y = static_cast<int>(cy - outer - 1); y <= cy + outer + 1; ++y)
    for (int x = static_cast<int>(cx - outer - 1); x <= cx + outer + 1; ++x) {
      // Only pixels on an edge are sampled: one whose four corners agree is taken as wholly in
      // or out, which loses at most a sliver of a point's tip.
      int corners = inside(x, y) + inside(x + 1, y) + inside(x, y + 1) + inside(x + 1, y + 1);
      if (corners == 0) continue;
      if (corners == 4) {
        c.Blend(x, y, color, 1);
        continue;
      }
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
      c.Blend(x, y, color, hits / 16.f);
    }
}

Color Mix(Color a, Color b, float t) {
  return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t), engine::Lerp(a.a, b.a, t)};
}

}  // namespace

Raster DiceArt::Paint(int level, int s) {
  Raster c(s, s);
  // The face's small offsets (its shadow, side and rim) are those of the game's sprite size,
  // scaled with the face.
  const float k = static_cast<float>(s) / kSize;
  const float mid = s / 2.f, half = s / 2.f - 6 * k, radius = s * 0.2f;
  const DiceArt::Palette& p = DiceArt::Colours(level);
  // Drop shadow, then the darker base that reads as the die's side, then the face.
  c.FillRoundedBox(mid, mid + 6 * k, half, half - 2 * k, radius, [](int, int) { return Color(0, 0, 0, 0.28f); });
  c.FillRoundedBox(mid, mid + 3 * k, half, half - 2 * k, radius,
                   [&](int, int) { return Mix(p.deep, Color::Black(), 0.25f); });
  c.FillRoundedBox(mid, mid - 2 * k, half, half - 4 * k, radius, [&](int, int y) {
    return Mix(p.light, p.deep, std::clamp((y - 8 * k) / (s - 24 * k), 0.f, 1.f));
  });
  // A soft highlight along the top.
  c.FillRoundedBox(mid, mid - half * 0.55f, half * 0.78f, half * 0.28f, radius * 0.8f,
                 [](int, int) { return Color(1, 1, 1, 0.22f); });
  if (level < 6) {
    const float step = s * 0.26f, pip = s * 0.085f;
    for (auto [col, row] : DiceArt::Pips(level + 1)) {
      float x = mid + (col - 1) * step, y = mid - 2 * k + (row - 1) * step;
      c.FillCircle(x, y + 2 * k, pip, Color(0, 0, 0, 0.25f));
      c.FillCircle(x, y, pip, Color::Rgb(255, 255, 255));
    }
  } else {
    FillStar(c, mid, mid + k, s * 0.33f, s * 0.15f, Color(0.55f, 0.3f, 0, 0.35f));
    FillStar(c, mid, mid - 2 * k, s * 0.33f, s * 0.15f, Color::Rgb(255, 255, 255));
    FillStar(c, mid, mid - 2 * k, s * 0.22f, s * 0.10f, Color::Rgb(255, 213, 79));
  }
  return c;
}

namespace {
// A page has no threads to spare (a thread made there never runs): it paints them in turn.
#ifdef __EMSCRIPTEN__
constexpr std::launch kPainting = std::launch::deferred;
#else
constexpr std::launch kPainting = std::launch::async;
#endif
}  // namespace

const std::array<std::shared_ptr<engine::Sprite>, DiceArt::kLevels>& DiceArt::Faces() {
  static const auto faces = [] {
    // The faces are painted when the first of them is drawn, all side by side on worker
    // threads: they are the costliest art of the first screen, and a run that draws none
    // (headless, a simulation) paints none.
    using Painted = std::array<Raster, kLevels>;
    const std::shared_future<Painted> painted = std::async(std::launch::deferred, [] {
      std::array<std::future<Raster>, kLevels> each;
      for (int i = 0; i < kLevels; ++i) each[i] = std::async(kPainting, Paint, i, kSize);
      return [&each]<size_t... I>(std::index_sequence<I...>) { return Painted{each[I].get()...}; }(
          std::make_index_sequence<kLevels>{});
    }).share();
    std::array<std::shared_ptr<engine::Sprite>, kLevels> f;
    for (int i = 0; i < kLevels; ++i)
      f[i] = std::make_shared<engine::Sprite>(kSize, kSize, [painted, i] { return painted.get()[i].ToSurface(); });
    return f;
  }();
  return faces;
}

const std::vector<std::pair<int, int>>& DiceArt::Pips(int count) {
  static const std::vector<std::pair<int, int>> layouts[6] = {
      {{1, 1}},
      {{0, 0}, {2, 2}},
      {{0, 0}, {1, 1}, {2, 2}},
      {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
      {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}},
  };
  return layouts[count - 1];
}

const DiceArt::Palette& DiceArt::Colours(int level) {
  // Each level differs from every other in lightness as well as hue, so the seven stay apart
  // for red-green and blue-yellow colour blindness too; the deep tones keep the white pips clear.
  static constexpr Palette kPalettes[kLevels] = {
      {Color::Rgb(224, 115, 116), Color::Rgb(199, 0, 3)},    // red
      {Color::Rgb(218, 176, 115), Color::Rgb(187, 112, 0)},  // amber
      {Color::Rgb(142, 197, 157), Color::Rgb(49, 150, 76)},  // green
      {Color::Rgb(120, 203, 231), Color::Rgb(9, 161, 212)},  // sky blue
      {Color::Rgb(154, 147, 247), Color::Rgb(71, 59, 240)},  // violet
      {Color::Rgb(188, 125, 170), Color::Rgb(134, 18, 101)}, // plum
      {Color::Rgb(255, 241, 118), Color::Rgb(255, 160, 0)},  // gold
  };
  return kPalettes[level];
}
