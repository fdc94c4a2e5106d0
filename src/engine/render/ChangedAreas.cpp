#include "engine/render/ChangedAreas.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/render/Painter.h"

namespace engine {

namespace {

// Joins rectangles that touch, then the pair whose union adds least until `most` are left.
void Merge(std::vector<PixelRect>& rects, size_t most) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rects.size() && !joined; ++i)
      for (size_t j = i + 1; j < rects.size() && !joined; ++j)
        if (rects[i].Touches(rects[j])) {
          rects[i] = rects[i].Union(rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
  }
  while (rects.size() > most) {
    size_t bestI = 0, bestJ = 1;
    int64_t bestGrowth = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const int64_t growth = rects[i].Union(rects[j]).area() - rects[i].area() - rects[j].area();
        if (growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
      }
    rects[bestI] = rects[bestI].Union(rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    Merge(rects, rects.size());  // the union may now touch another
  }
}

}  // namespace

FrameChange ChangedAreas(const DrawList& before, const DrawList& after, size_t most) {
  const PixelRect output{0, 0, after.width, after.height};
  if (before.width != after.width || before.height != after.height || before.background != after.background ||
      before.letterbox != after.letterbox)
    return {{output}, 0};
  const auto& was = before.commands;
  const auto& is = after.commands;
  const float scale = Painter::ScaleFor(after.width, after.height);
  std::vector<PixelRect> rects;
  auto add = [&](const DrawCommand& c) {
    PixelRect r = c.PlaceOn(scale, after.width, after.height).Bounds().Intersection(output);
    if (!r.empty()) rects.push_back(r);
  };
  // Pairs the draws of both lists in order, as a diff pairs lines: a draw found a little later
  // in the other list means draws were added or removed before it; neither means a draw
  // changed in place. Any pairing in order is right (a pixel under no unpaired draw sees the
  // same draws in the same order), a close one keeps the areas small.
  constexpr size_t kLookAhead = 32;
  auto later = [](const std::vector<DrawCommand>& in, size_t from, const DrawCommand& c) {
    for (size_t k = 1; k <= kLookAhead && from + k < in.size(); ++k)
      if (in[from + k].SamePicture(c)) return k;
    return size_t{0};
  };
  size_t i = 0, j = 0;
  std::optional<size_t> steady;  // the first draw that differs, where both lists still run alike
  while (i < was.size() && j < is.size()) {
    if (was[i].SamePicture(is[j])) {
      ++i, ++j;
      continue;
    }
    if (!steady) steady = i;
    const size_t removed = later(was, i, is[j]), added = later(is, j, was[i]);
    if (added && (!removed || added <= removed)) {
      for (size_t k = 0; k < added; ++k) add(is[j++]);
    } else if (removed) {
      for (size_t k = 0; k < removed; ++k) add(was[i++]);
    } else {
      add(was[i++]);
      add(is[j++]);
    }
  }
  if (!steady) steady = std::min(i, j);
  for (; i < was.size(); ++i) add(was[i]);
  for (; j < is.size(); ++j) add(is[j]);
  Merge(rects, std::max<size_t>(most, 1));
  return {rects, *steady};
}

}  // namespace engine
