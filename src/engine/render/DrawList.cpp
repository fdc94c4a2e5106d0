#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/Sprite.h"

namespace engine {

SpriteRegion SpriteRegion::Whole(const Sprite& sprite) {
  return {0, 0, static_cast<float>(sprite.width()), static_cast<float>(sprite.height())};
}

namespace {
bool Same(const Affine& a, const Affine& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

bool DrawCommand::SamePicture(const DrawCommand& o) const {
  const uint64_t mine = sprite ? sprite->id() : 0, theirs = o.sprite ? o.sprite->id() : 0;
  return mine == theirs && Same(toWorld, o.toWorld) && Same(local, o.local) && region == o.region && color == o.color;
}

bool DrawList::SamePicture(const DrawList& o) const {
  return width == o.width && height == o.height && background == o.background && letterbox == o.letterbox &&
         std::equal(commands.begin(), commands.end(), o.commands.begin(), o.commands.end(),
                    [](const DrawCommand& a, const DrawCommand& b) { return a.SamePicture(b); });
}

}  // namespace engine
