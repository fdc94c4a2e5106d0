/*
 * Runs a button's listeners on a click, tints its graphic and finds buttons by handler name. A
 * pointer click and a direct Invoke take the same path: the check in IsInteractable, a time stamp,
 * then the listeners. Update turns that stamp into a tint on later frames. The searches walk the
 * canvas draw order, not the registry, so their results follow what is on screen.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Time.h"
#include "engine/core/FrameRequests.h"

namespace engine {

namespace {
// Pointers without ownership: the constructor adds each button and the destructor erases it, which
// keeps the others in order.
std::vector<Button*>& Registry() {
  static std::vector<Button*> buttons;
  return buttons;
}
}  // namespace

Button::Button() {
  ListenPointer(kPointerClick);
  Registry().push_back(this);
}

Button::~Button() { std::erase(Registry(), this); }

const std::vector<Button*>& Button::All() { return Registry(); }

void Button::Awake() {
  if (!targetGraphic)
    if (auto* g = GetComponent<Graphic>()) targetGraphic = g->handleAs<Graphic>();
}

// The two lists grow and clear together, so a name and its action share an index.
void Button::AddListener(std::string handlerName, std::function<void()> action) {
  handlerNames_.push_back(std::move(handlerName));
  actions_.push_back(std::move(action));
}

void Button::RemoveAllListeners() {
  handlerNames_.clear();
  actions_.clear();
}

bool Button::HasHandler(std::string_view name) const {
  return std::find(handlerNames_.begin(), handlerNames_.end(), name) != handlerNames_.end();
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && !IsDestroyed() && groups_.Interactable(*gameObject());
}

bool Button::Invoke() {
  if (!IsInteractable()) return false;
  // Stamped before the listeners run, as one of them may destroy the button; the loop below
  // touches no member.
  pressedUntil_ = Time::unscaledTime + pressedSeconds;
  // A listener may change the listeners or destroy the button, so run a copy.
  auto actions = actions_;
  for (auto& action : actions)
    if (action) action();
  return true;
}

void Button::OnPointerClick(PointerEvent&) { Invoke(); }

void Button::Update() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  const bool interactable = IsInteractable();
  // With a click at 10.00 and 0.12 s of tint, a frame at 10.05 shows pressedColor and asks for
  // another in 0.07 s. Losing interactability ends the pressed tint at once.
  const bool pressed = interactable && Time::unscaledTime < pressedUntil_;
  g->tint = !interactable ? disabledColor : pressed ? pressedColor : normalColor;
  if (pressed) FrameRequests::AfterRealSeconds(pressedUntil_ - Time::unscaledTime);  // the tint goes back then
}

std::vector<Button*> Button::FindAllByHandler(std::string_view name) {
  std::vector<Button*> found;
  Canvas::ForEachInDrawOrder([&](GameObject* o) {
    for (auto& c : o->components()) {
      auto* b = ComponentCast<Button>(c.get());
      // Interactability is not asked here, so a disabled button can be found and its Invoke then
      // returns false.
      if (!b || !b->isActiveAndEnabled() || b->IsDestroyed() || !b->HasHandler(name)) continue;
      Graphic* g = b->targetGraphic.get();
      float alpha = g ? g->InheritedAlpha() : 1;
      if (alpha > 0) found.push_back(b);
    }
  });
  return found;
}

Button* Button::FindByHandler(std::string_view name) {
  auto found = FindAllByHandler(name);
  return found.empty() ? nullptr : found.back();
}

}  // namespace engine
