#include "engine/render/ChangedAreas.h"

#include <algorithm>
#include <limits>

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

std::vector<PixelRect> ChangedAreas(const DrawList& before, const DrawList& after, size_t most) {
  const PixelRect output{0, 0, after.width, after.height};
  if (before.width != after.width || before.height != after.height || before.background != after.background ||
      before.letterbox != after.letterbox)
    return {output};
  const auto& was = before.commands;
  const auto& is = after.commands;
  // The draws both lists start and end with are the same; what lies between them changed.
  size_t first = 0;
  while (first < was.size() && first < is.size() && was[first].SamePicture(is[first])) ++first;
  size_t last = 0;
  while (last < was.size() - first && last < is.size() - first &&
         was[was.size() - 1 - last].SamePicture(is[is.size() - 1 - last]))
    ++last;

  const float scale = Painter::ScaleFor(after.width, after.height);
  std::vector<PixelRect> rects;
  auto add = [&](const DrawCommand& c) {
    PixelRect r = c.PlaceOn(scale, after.width, after.height).Bounds().Intersection(output);
    if (!r.empty()) rects.push_back(r);
  };
  // With as many draws on both sides, a draw that kept its place in the order and its picture
  // changed nothing; otherwise every draw between the common ends counts.
  const bool sameCount = was.size() == is.size();
  for (size_t i = first; i < was.size() - last; ++i)
    if (!sameCount || !was[i].SamePicture(is[i])) add(was[i]);
  for (size_t i = first; i < is.size() - last; ++i)
    if (!sameCount || !was[i].SamePicture(is[i])) add(is[i]);
  Merge(rects, std::max<size_t>(most, 1));
  return rects;
}

}  // namespace engine
