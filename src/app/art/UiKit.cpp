/*
 * Builds UI objects in one call each and hands out painted sprites from a shared cache. The object
 * builders create a node, place or stretch its transform, then attach and fill in a component,
 * returning that component so the caller can adjust it further. The sprite builders turn their
 * arguments into a key and paint only when the cache has no sprite for it.
 */
#include "app/art/UiKit.h"

#include <map>
#include <tuple>

#include "engine/ui/Canvas.h"

namespace ui {

GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().Place(anchor, position, size);
  return o;
}

GameObject* Canvas(const std::string& name, int sortingOrder) {
  GameObject* o = GameObject::Create(name);
  o->transform().Stretch();
  o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

engine::Image* Picture(GameObject* parent, const std::string& name, std::shared_ptr<engine::Sprite> sprite, Vec2 anchor,
                       Vec2 position, Vec2 size, Color color) {
  auto* image = Node(parent, name, anchor, position, size)->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  // Pictures start out ignoring raycasts, so one that should be hit itself needs this switched
  // back on by the caller.
  image->raycastTarget = false;
  return image;
}

engine::Image* Fill(GameObject* parent, const std::string& name, std::shared_ptr<engine::Sprite> sprite, Color color) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().Stretch();
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Vec2 anchor,
                    Vec2 position, Vec2 size, Color color, bool bold) {
  auto* label = Node(parent, name, anchor, position, size)->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->bold = bold;
  label->raycastTarget = false;
  return label;
}

namespace {
// Covers every argument that affects the painted result; a new sprite parameter must be added here
// and to the comparison, or differing shapes would share one sprite. The meaning of a and b
// depends on kind: fill and border colour, or top and bottom of a gradient.
struct ShapeKey {
  int kind, w, h;
  float radius, border;
  uint32_t a, b;
  bool operator<(const ShapeKey& o) const {
    return std::tie(kind, w, h, radius, border, a, b) < std::tie(o.kind, o.w, o.h, o.radius, o.border, o.a, o.b);
  }
};
// Rounds each channel to 8 bits, so 0.5 becomes 128, and colours closer than one step share the
// sprite painted first. Channels must lie within 0 to 1, or they would spill into their
// neighbours.
uint32_t Pack(Color c) {
  auto ch = [](float f) { return static_cast<uint32_t>(f * 255.f + 0.5f); };
  return ch(c.r) << 24 | ch(c.g) << 16 | ch(c.b) << 8 | ch(c.a);
}
// Entries are never removed, so each distinct size and colour stays in memory for the whole run;
// avoid feeding it constantly changing values.
std::map<ShapeKey, std::shared_ptr<engine::Sprite>>& Cache() {
  static std::map<ShapeKey, std::shared_ptr<engine::Sprite>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<engine::Sprite> Rounded(int w, int h, float radius, Color fill, float border, Color borderColor) {
  ShapeKey key{0, w, h, radius, border, Pack(fill), Pack(borderColor)};
  // Indexing inserts a null pointer for a new key, which is how a miss is recognised below.
  auto& slot = Cache()[key];
  if (!slot) slot = engine::Sprite::RoundedRect(w, h, radius, fill, border, borderColor);
  return slot;
}

std::shared_ptr<engine::Sprite> Gradient(int w, int h, Color top, Color bottom, float radius) {
  ShapeKey key{1, w, h, radius, 0, Pack(top), Pack(bottom)};
  auto& slot = Cache()[key];
  if (!slot) slot = engine::Sprite::VerticalGradient(w, h, top, bottom, radius);
  return slot;
}

std::shared_ptr<engine::Sprite> Oval(int w, int h, Color fill, float border, Color borderColor) {
  // The kind number must differ from those of the other builders, or an oval could be answered
  // with a square-cornered box of the same size and colours.
  ShapeKey key{3, w, h, 0, border, Pack(fill), Pack(borderColor)};
  auto& slot = Cache()[key];
  if (!slot) slot = engine::Sprite::Ellipse(w, h, fill, border, borderColor);
  return slot;
}

std::shared_ptr<engine::Sprite> Glow(int size, Color centre) {
  ShapeKey key{2, size, size, 0, 0, Pack(centre), 0};
  auto& slot = Cache()[key];
  if (!slot) slot = engine::Sprite::Glow(size, centre);
  return slot;
}

}  // namespace ui
