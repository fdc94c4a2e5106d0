#include "engine/ui/Overlap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/ui/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// A pair of slots (lower first) packed so that sorted keys list pairs in slot order.
using Key = uint64_t;
Key MakeKey(uint32_t i, uint32_t j) { return (Key{i} << 32) | j; }
uint32_t First(Key k) { return static_cast<uint32_t>(k >> 32); }
uint32_t Second(Key k) { return static_cast<uint32_t>(k); }

struct Pair {
  Key key;
  bool announced;  // its enter has been raised, so it owes an exit
};

// A shape's world bounds this step; `live` while it takes part.
struct Box {
  float minX, maxX, minY, maxY;
  bool live;
  bool trigger;
};

// What a shape's box is made of, beside its parent: the parent's frame and pivot, the shape's
// own placement and its box. Equal bytes make the same box, so a shape whose inputs are those
// of the step before keeps the box they made; most shapes stand still from frame to frame.
struct BoxInputs {
  std::array<float, 28> values;
  bool operator==(const BoxInputs& o) const { return std::memcmp(values.data(), o.values.data(), sizeof values) == 0; }
};

struct KeptBox {
  BoxInputs inputs;
  Rect bounds;
  bool valid = false;
};

struct Sorted {
  Box box;
  uint32_t slot;
};

// Where an object lies this step: its world matrix and its size.
struct Frame {
  const GameObject* object;
  Affine world;
  Vec2 size;
};

// Every buffer keeps its capacity, so a step allocates nothing once the scene has settled.
struct State {
  std::vector<Collider2D*> slots;  // null where a shape left
  std::vector<uint32_t> freeSlots;
  std::vector<Box> boxes;  // by slot, this step
  std::vector<KeptBox> kept;  // by slot, from the step before
  std::vector<uint32_t> order;  // live slots by left edge, kept between steps
  std::vector<unsigned char> inOrder;
  std::vector<Sorted> sorted;  // the boxes in that order
  std::vector<Frame> frames;
  std::vector<Pair> current;  // sorted by key
  std::vector<Key> touching;
  std::vector<Pair> merged;
  std::vector<Key> enters;
  std::vector<std::pair<Collider2D*, Collider2D*>> exits;
  // The last step raised nothing and no shape came or went since: the same boxes would raise
  // nothing again.
  bool settled = false;
};

// Never destroyed, so shapes freed during process exit can still sign out.
State& S() {
  static auto* s = new State;
  return *s;
}

// An object's world matrix from its parent's frame.
Affine WorldIn(const Frame& parent, const RectTransform& t, const GameObject* p) {
  return parent.world * t.LocalMatrixIn(parent.size, p->transform().pivot);
}

// Each ancestor of the shapes is worked out once per step however many shapes it holds.
const Frame& FrameOf(const GameObject* o) {
  auto& frames = S().frames;
  for (size_t i = frames.size(); i-- > 0;)  // siblings come in a row: search from the latest
    if (frames[i].object == o) return frames[i];
  const RectTransform& t = o->transform();
  if (const GameObject* p = o->parent()) {
    const Frame& pf = FrameOf(p);
    Frame f{o, WorldIn(pf, t, p), t.SizeIn(pf.size)};
    frames.push_back(f);
  } else {
    frames.push_back({o, t.localMatrix(), t.size()});
  }
  return frames.back();
}

BoxInputs InputsOf(const Collider2D* c, const GameObject* p, const Frame& pf) {
  const RectTransform& t = c->gameObject()->transform();
  const Vec2 pp = p->transform().pivot, size = c->size.value_or(Vec2{0, 0});
  const Affine& w = pf.world;
  return {{w.a, w.b, w.c, w.d, w.tx, w.ty, pf.size.x, pf.size.y, pp.x, pp.y, t.anchorMin.x, t.anchorMin.y,
           t.anchorMax.x, t.anchorMax.y, t.pivot.x, t.pivot.y, t.anchoredPosition.x, t.anchoredPosition.y,
           t.sizeDelta.x, t.sizeDelta.y, t.localScale.x, t.localScale.y, t.localRotation,
           c->size ? 1.f : 0.f, size.x, size.y, c->offset.x, c->offset.y}};
}

// Makes a shape's world bounds given its parent's frame anew, unless nothing it is made of moved
// since the step before: false then, and the kept bounds stand.
bool RemakeBounds(const Collider2D* c, const GameObject* p, const Frame& pf, KeptBox& kept) {
  const BoxInputs inputs = InputsOf(c, p, pf);
  if (kept.valid && kept.inputs == inputs) return false;
  const RectTransform& t = c->gameObject()->transform();
  kept = {inputs, WorldIn(pf, t, p).Bounds(c->LocalBox(t.RectIn(pf.size))), true};
  return true;
}

void Notify(Collider2D* self, Collider2D* other, bool enter) {
  GameObject* o = self->gameObject();
  if (o->IsDestroyed() || !o->activeInHierarchy()) return;
  // Index loop: a handler may add components to its object.
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!c->isActiveAndEnabled() || c->IsDestroyed()) continue;
    if (enter)
      World::Guard("OnTriggerEnter2D", [c, other] { c->OnTriggerEnter2D(other); });
    else
      World::Guard("OnTriggerExit2D", [c, other] { c->OnTriggerExit2D(other); });
  }
}

void Raise(Collider2D* a, Collider2D* b, bool enter) {
  Notify(a, b, enter);
  Notify(b, a, enter);
}

// Takes the shape out of its slot and its pairs out of the current list; returns the partners
// it had been announced with.
std::vector<Collider2D*> Detach(uint32_t slot, bool collectPartners) {
  auto& s = S();
  s.settled = false;  // its slot may take a shape again before the next step
  std::vector<Collider2D*> partners;
  std::erase_if(s.current, [&](const Pair& p) {
    if (First(p.key) != slot && Second(p.key) != slot) return false;
    if (collectPartners && p.announced) partners.push_back(s.slots[First(p.key) == slot ? Second(p.key) : First(p.key)]);
    return true;
  });
  s.slots[slot] = nullptr;
  s.freeSlots.push_back(slot);
  return partners;
}

}  // namespace

void Overlaps::Add(Collider2D* collider) {
  if (collider->slot_ >= 0) return;
  auto& s = S();
  uint32_t slot;
  if (!s.freeSlots.empty()) {
    slot = s.freeSlots.back();
    s.freeSlots.pop_back();
    s.slots[slot] = collider;
  } else {
    slot = static_cast<uint32_t>(s.slots.size());
    s.slots.push_back(collider);
  }
  collider->slot_ = static_cast<int>(slot);

}

void Overlaps::Remove(Collider2D* collider) {
  int slot = collider->slot_;
  if (slot < 0) return;
  collider->slot_ = -1;
  // The lists are consistent before any handler runs, so handlers may add or remove shapes.
  for (Collider2D* partner : Detach(static_cast<uint32_t>(slot), true)) Raise(collider, partner, false);
}

void Overlaps::Forget(Collider2D* collider) {
  int slot = collider->slot_;
  if (slot < 0) return;
  collider->slot_ = -1;
  Detach(static_cast<uint32_t>(slot), false);
}

void Overlaps::Step() {
  auto& s = S();
  const size_t slotCount = s.slots.size();
  s.boxes.resize(slotCount);
  s.kept.resize(slotCount);
  s.inOrder.resize(slotCount, 0);
  s.frames.clear();
  bool membershipChanged = false, moved = false;
  const GameObject* lastParent = nullptr;
  Frame parentFrame{};
  for (size_t i = 0; i < slotCount; ++i) {
    Collider2D* c = s.slots[i];
    // A shape whose destruction is pending leaves now, while its partners can still read it.
    Box& box = s.boxes[i];
    box.live = c && !c->IsDestroyed();
    membershipChanged |= box.live != static_cast<bool>(s.inOrder[i]);
    if (!box.live) continue;
    const GameObject* p = c->gameObject()->parent();
    if (p && p != lastParent) lastParent = p, parentFrame = FrameOf(p);  // siblings share it
    KeptBox& kept = s.kept[i];
    Rect b;
    if (p) {
      // The box holds the kept bounds from the step that made them: only the trigger flag is new.
      if (!RemakeBounds(c, p, parentFrame, kept)) {
        moved |= box.trigger != c->isTrigger;
        box.trigger = c->isTrigger;
        continue;
      }
      b = kept.bounds;
    } else {
      kept.valid = false;  // the box comes from elsewhere now
      b = c->WorldBounds();
    }
    const Box before = box;
    box.minX = b.x, box.maxX = b.x + b.w, box.minY = b.y, box.maxY = b.y + b.h;
    box.trigger = c->isTrigger;
    moved |= box.minX != before.minX || box.maxX != before.maxX || box.minY != before.minY ||
             box.maxY != before.maxY || box.trigger != before.trigger;
  }
  // The same shapes in the same places after a step that raised nothing: the pairs are those of
  // the step before, and nothing begins or ends.
  if (s.settled && !membershipChanged && !moved) return;

  // Sweep along x. `order` keeps the live slots sorted by left edge from step to step, so the
  // insertion sort has little to do; each shape then meets only those starting inside it.
  if (membershipChanged) {
    size_t kept = 0;
    for (uint32_t slot : s.order) {
      if (s.boxes[slot].live)
        s.order[kept++] = slot;
      else
        s.inOrder[slot] = 0;
    }
    s.order.resize(kept);
    for (uint32_t slot = 0; slot < slotCount; ++slot)
      if (s.boxes[slot].live && !s.inOrder[slot]) {
        s.inOrder[slot] = 1;
        s.order.push_back(slot);
      }
  }
  auto& order = s.order;
  for (size_t i = 1; i < order.size(); ++i)
    for (size_t k = i; k > 0 && s.boxes[order[k]].minX < s.boxes[order[k - 1]].minX; --k)
      std::swap(order[k], order[k - 1]);

  // The sweep reads the boxes in order from one contiguous run. Edges that only touch do not
  // overlap, as with Rect::Overlaps.
  s.sorted.clear();
  for (uint32_t slot : order) s.sorted.push_back({s.boxes[slot], slot});
  s.touching.clear();
  const Sorted* sorted = s.sorted.data();
  const size_t n = s.sorted.size();
  for (size_t i = 0; i < n; ++i) {
    const Box& bi = sorted[i].box;
    for (size_t j = i + 1; j < n && sorted[j].box.minX < bi.maxX; ++j) {
      const Box& bj = sorted[j].box;
      if (!(bi.minY < bj.maxY && bj.minY < bi.maxY)) continue;
      uint32_t si = sorted[i].slot, sj = sorted[j].slot;
      Collider2D* a = s.slots[si];
      Collider2D* b = s.slots[sj];
      if ((a->isTrigger || b->isTrigger) && a->gameObject() != b->gameObject())
        s.touching.push_back(MakeKey(std::min(si, sj), std::max(si, sj)));
    }
  }
  std::sort(s.touching.begin(), s.touching.end());

  // Both lists are sorted by key: walk them together.
  s.merged.clear();
  s.enters.clear();
  s.exits.clear();
  size_t ci = 0, ti = 0;
  while (ci < s.current.size() || ti < s.touching.size()) {
    bool takeCurrent = ti == s.touching.size() || (ci < s.current.size() && s.current[ci].key < s.touching[ti]);
    bool takeTouching = ci == s.current.size() || (ti < s.touching.size() && s.touching[ti] < s.current[ci].key);
    if (takeCurrent) {
      const Pair& p = s.current[ci++];
      if (p.announced) s.exits.emplace_back(s.slots[First(p.key)], s.slots[Second(p.key)]);
    } else if (takeTouching) {
      s.merged.push_back({s.touching[ti], false});
      s.enters.push_back(s.touching[ti++]);
    } else {
      s.merged.push_back(s.current[ci++]);
      ++ti;
    }
  }
  std::swap(s.current, s.merged);
  s.settled = s.exits.empty() && s.enters.empty();

  // Handlers may enable, disable or destroy shapes; exits hold live pointers (nothing is freed
  // before the end of the frame) and each enter is looked up again before it is raised.
  for (auto& [a, b] : s.exits) Raise(a, b, false);
  for (Key key : s.enters) {
    auto it = std::lower_bound(s.current.begin(), s.current.end(), key,
                               [](const Pair& p, Key k) { return p.key < k; });
    if (it == s.current.end() || it->key != key || it->announced) continue;
    Collider2D* a = s.slots[First(key)];
    Collider2D* b = s.slots[Second(key)];
    if (a->IsDestroyed() || b->IsDestroyed()) continue;  // it will drop silently next step
    it->announced = true;
    Raise(a, b, true);
  }
}

void Overlaps::Reset() {
  auto& s = S();
  for (Collider2D* c : s.slots)
    if (c) c->slot_ = -1;
  s.slots.clear();
  s.freeSlots.clear();
  s.kept.clear();
  s.order.clear();
  s.inOrder.clear();
  s.current.clear();
  s.settled = false;
}

}  // namespace engine
