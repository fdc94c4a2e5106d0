/*
 * Collects one frame's draws in order. Begin empties the list and sets the scale, so it must come
 * before the frame's first Draw.
 */
#include "engine/render/Painter.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/render/Sprite.h"

namespace engine {

// The smaller ratio lets the whole surface fit: 540 × 1920 gives 0.5, leaving bars above and
// below.
float Painter::ScaleFor(int w, int h) { return std::min(w / Screen::kReferenceWidth, h / Screen::kReferenceHeight); }

void Painter::Begin(int w, int h, Color background, Color letterbox) {
  list_.width = w;
  list_.height = h;
  list_.background = background;
  list_.letterbox = letterbox;
  list_.commands.clear();
  scale_ = ScaleFor(w, h);
}

void Painter::Draw(const std::shared_ptr<Sprite>& sprite, const Affine& m, Rect local, SpriteRegion region,
                   Color color) {
  if (!sprite || !sprite->surface() || color.a <= 0.5f / 255 || region.w <= 0 || region.h <= 0) return;
  list_.commands.push_back({sprite, m, local, region, color});
}

}  // namespace engine
