/*
 * Flattens the scene tree into one draw order and runs it both ways. Layers sorts the root
 * objects; Walk then visits each root's subtree forwards for drawing, while WalkBack visits it
 * backwards so that a search can stop at its first match. The two must keep mirroring each other,
 * or a pointer would hit something other than what is drawn on top.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SortingGroup.h"

namespace engine {

namespace {
// The object's own flag is enough: the walks start at the roots and skip the whole subtree of an
// object that fails.
bool Drawn(const GameObject* o) { return o->activeSelf() && !o->IsDestroyed(); }

// A sorting group's subtree with each object's layer, in tree order.
void Collect(GameObject* o, int layer, std::vector<std::pair<int, GameObject*>>& out) {
  if (!Drawn(o)) return;
  // An own layer replaces the inherited one rather than adding to it: under a parent on layer 2, a
  // child with layer 1 is drawn before that parent, and a child without one stays on 2.
  if (auto* own = o->GetComponent<DrawLayer>(); own && own->enabled()) layer = own->layer;
  out.emplace_back(layer, o);
  for (size_t i = 0; i < o->children().size(); ++i) Collect(o->children()[i].get(), layer, out);
}

void Walk(GameObject* o, const std::function<void(GameObject*)>& fn) {
  if (!Drawn(o)) return;
  if (auto* group = o->GetComponent<SortingGroup>(); group && group->enabled()) {
    std::vector<std::pair<int, GameObject*>> sorted;
    // Collect ignores sorting groups further down, so their objects are sorted together with this
    // group's.
    Collect(o, 0, sorted);
    // Must be stable: objects on equal layers keep their tree order.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& entry : sorted) fn(entry.second);
    return;
  }
  fn(o);
  for (size_t i = 0; i < o->children().size(); ++i) Walk(o->children()[i].get(), fn);
}

// Walk's order backwards, up to the first object that `take` takes.
GameObject* WalkBack(GameObject* o, const std::function<bool(const GameObject*)>& take) {
  if (!Drawn(o)) return nullptr;
  if (auto* group = o->GetComponent<SortingGroup>(); group && group->enabled()) {
    std::vector<std::pair<int, GameObject*>> sorted;
    Collect(o, 0, sorted);
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
      if (take(it->second)) return it->second;
    return nullptr;
  }
  // Children are drawn after their parent, so they are asked first, last sibling to first.
  for (size_t i = o->children().size(); i-- > 0;)
    if (GameObject* found = WalkBack(o->children()[i].get(), take)) return found;
  return take(o) ? o : nullptr;
}

// The roots in the order their layers draw.
std::vector<GameObject*> Layers() {
  std::vector<std::pair<int, GameObject*>> layers;
  for (auto& root : World::Get().roots()) {
    auto* canvas = root->GetComponent<Canvas>();
    layers.emplace_back(canvas ? canvas->sortingOrder : 0, root.get());
  }
  std::stable_sort(layers.begin(), layers.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<GameObject*> roots;
  roots.reserve(layers.size());
  for (auto& [order, root] : layers) roots.push_back(root);
  return roots;
}
}  // namespace

void Canvas::DrawAll(Painter& painter) {
  ForEachInDrawOrder([&](GameObject* o) {
    for (auto& c : o->components()) {
      auto* g = ComponentCast<Graphic>(c.get());
      if (!g || !g->enabled() || g->IsDestroyed()) continue;
      float alpha = g->InheritedAlpha();
      // A fully faded graphic is not drawn, yet its object stays in the draw order.
      if (alpha > 0) g->Draw(painter, alpha);
    }
  });
}

void Canvas::ForEachInDrawOrder(const std::function<void(GameObject*)>& fn) {
  for (GameObject* root : Layers()) Walk(root, fn);
}

GameObject* Canvas::TopmostWhere(const std::function<bool(const GameObject*)>& take) {
  const std::vector<GameObject*> roots = Layers();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (GameObject* found = WalkBack(*it, take)) return found;
  return nullptr;
}

std::vector<GameObject*> Canvas::DrawOrder() {
  std::vector<GameObject*> out;
  ForEachInDrawOrder([&](GameObject* o) { out.push_back(o); });
  return out;
}

}  // namespace engine
