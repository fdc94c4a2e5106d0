#include "engine/ui/EventSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/core/World.h"

namespace engine {

namespace {

bool Live(const Component* c) { return c->isActiveAndEnabled() && !c->IsDestroyed(); }

// The object's first live graphic that is a raycast target, or null.
const Graphic* RaycastTarget(const GameObject* o) {
  for (auto& c : o->components())
    if (auto* g = ComponentCast<Graphic>(c.get()); g && g->raycastTarget && Live(g)) return g;
  return nullptr;
}

// A transform scaled to nothing has no inverse and covers no point.
bool Contains(const GameObject* o, Vec2 point) {
  const RectTransform& t = o->transform();
  Affine m = t.localToWorld();
  if (m.a * m.d - m.b * m.c == 0) return false;
  return t.rect().Contains(m.Inverse().Apply(point));
}

bool Takes(const GameObject* o, unsigned mask) {
  for (auto& c : o->components())
    if ((c->pointerMask() & mask) && Live(c.get())) return true;
  return false;
}

GameObject* FindHandler(GameObject* from, unsigned mask) {
  for (GameObject* o = from; o; o = o->parent())
    if (Takes(o, mask)) return o;
  return nullptr;
}

Handle<GameObject> HandleOf(GameObject* o) { return o ? o->handle() : Handle<GameObject>{}; }

}  // namespace

EventSystem& EventSystem::Get() {
  static EventSystem es;
  return es;
}

void EventSystem::PointerDown(Vec2 position, PointerSource source) { queue_.push_back({Kind::Down, position, source}); }
void EventSystem::PointerMove(Vec2 position) { queue_.push_back({Kind::Move, position}); }
void EventSystem::PointerUp(Vec2 position) { queue_.push_back({Kind::Up, position}); }

GameObject* EventSystem::Raycast(Vec2 position) const {
  return Canvas::TopmostWhere([position](const GameObject* o) {
    // The canvas groups above an object are the same whichever of its graphics asks.
    const Graphic* g = RaycastTarget(o);
    return g && Contains(o, position) && g->GroupsBlockRaycasts();
  });
}

void EventSystem::Process() {
  pressedThisFrame_ = movedThisFrame_ = releasedThisFrame_ = false;
  // Events queued by handlers wait for the next frame.
  handling_.swap(queue_);
  queue_.clear();
  // Index loop: a handler that resets the input empties the list under it.
  for (size_t i = 0; i < handling_.size(); ++i) {
    Queued e = handling_[i];
    switch (e.kind) {
      case Kind::Down: Press(e.position, e.source); break;
      case Kind::Move: Move(e.position); break;
      case Kind::Up: Release(e.position); break;
    }
  }
  handling_.clear();
}

void EventSystem::Press(Vec2 position, PointerSource source) {
  // A press without a release before it: the lost release ends the old gesture where it was.
  if (down_) Release(position_);
  source_ = source;
  delta_ = position - position_;
  position_ = pressPosition_ = position;
  if (!pressedThisFrame_) pressedPosition_ = position;
  pressedThisFrame_ = true;
  down_ = true;
  dragging_ = false;
  GameObject* hit = Raycast(position);
  GameObject* click = hit ? FindHandler(hit, kPointerClick) : nullptr;
  pressed_ = HandleOf(click ? click : hit);
  clickHandler_ = HandleOf(click);
  dragHandler_ = HandleOf(hit ? FindHandler(hit, kPointerDrag) : nullptr);
}

void EventSystem::Move(Vec2 position) {
  delta_ = position - position_;
  if (position == position_) return;
  position_ = position;
  movedThisFrame_ = true;
  if (!down_) return;
  if (!dragging_) {
    if (!dragHandler_ || (position - pressPosition_).Length() <= dragThreshold) return;
    dragging_ = true;
    Send(dragHandler_, kPointerDrag, &Component::OnBeginDrag);
  }
  Send(dragHandler_, kPointerDrag, &Component::OnDrag);
}

void EventSystem::Release(Vec2 position) {
  // The release point counts as the pointer's last move, so a drag ends where the finger lifts.
  Move(position);
  delta_ = {};  // the release itself does not move
  releasedThisFrame_ = true;
  if (!down_) return;
  if (dragging_) {
    Send(dragHandler_, kPointerDrag, &Component::OnEndDrag);
  } else if (GameObject* click = clickHandler_.get()) {
    GameObject* hit = Raycast(position);
    if (hit && FindHandler(hit, kPointerClick) == click) Send(clickHandler_, kPointerClick, &Component::OnPointerClick);
  }
  EndGesture();
}

void EventSystem::Send(const Handle<GameObject>& handler, unsigned mask, Step step) {
  GameObject* o = handler.get();
  if (!o || o->IsDestroyed()) return;
  PointerEvent event;
  event.position = position_;
  event.pressPosition = pressPosition_;
  event.delta = delta_;
  event.pointerPress = pressed_.get();
  event.pointerDrag = dragHandler_.get();
  event.dragging = dragging_;
  event.source = source_;
  // Index loop: a handler may add components; each one sees the event as it was sent.
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!(c->pointerMask() & mask) || !Live(c)) continue;
    PointerEvent copy = event;
    World::Guard("pointer event", [c, step, &copy] { (c->*step)(copy); });
  }
}

void EventSystem::EndGesture() {
  down_ = dragging_ = false;
  pressed_.reset();
  clickHandler_.reset();
  dragHandler_.reset();
}

void EventSystem::Reset() {
  queue_.clear();
  handling_.clear();
  dragThreshold = kDefaultDragThreshold;
  position_ = delta_ = pressedPosition_ = pressPosition_ = Vec2{};
  pressedThisFrame_ = movedThisFrame_ = releasedThisFrame_ = false;
  source_ = PointerSource::Mouse;
  EndGesture();
}

}  // namespace engine
