#include "app/driver/LayoutCheck.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Popups.h"

using engine::GameObject;
using shell::Popups;

namespace {
// Reference pixels a text may pass its box by: anti-aliased edges and rounding.
constexpr float kSlack = 2;
// The least gap between two buttons, reference pixels: closer, a finger cannot tell them apart.
constexpr float kGap = 8;

std::string PathOf(const GameObject* o) {
  std::string path = o->name();
  for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

bool Shown(const engine::Graphic* g) {
  return g->enabled() && g->gameObject()->activeInHierarchy() && g->DrawColor(g->InheritedAlpha()).a > 0.01f;
}

void CheckText(const engine::Text* text, std::vector<std::string>& faults) {
  if (text->text.empty() || !Shown(text)) return;
  engine::Rect box = text->transform().rect();
  engine::Text::Layout layout = text->ComputeLayout(1);
  if (layout.lines.empty()) return;
  float height = layout.lineHeight * static_cast<float>(layout.lines.size() - 1) + layout.fontHeight;
  bool tooWide = layout.width > box.w + kSlack;
  bool tooHigh = height > box.h + kSlack;
  if (tooWide || tooHigh)
    faults.push_back(fmt::format("text \"{}\" at {} needs {:.0f} × {:.0f} in a box of {:.0f} × {:.0f}", text->text,
                                 PathOf(text->gameObject()), layout.width, height, box.w, box.h));
}

bool Inside(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The topmost target at a button's centre.
const GameObject* HitAt(const engine::Button* button) {
  return engine::EventSystem::Get().Raycast(button->transform().WorldBounds().Center());
}

bool Pressable(const engine::Button* button) {
  return button->IsInteractable() && button->gameObject()->activeInHierarchy();
}

// A button a press can reach: the topmost target at its centre is the button or inside it.
bool Reachable(const engine::Button* button) { return Pressable(button) && Inside(HitAt(button), button->gameObject()); }

// What a button belongs to: its popup, or else its layer. Something of another popup or layer
// over a button hides it as intended (a popup over the screen); something of its own hides it by
// mistake.
const GameObject* Owner(const GameObject* o) {
  const GameObject* top = o;
  for (; o; top = o, o = o->parent())
    if (o->GetComponent<Popups>()) return o;
  return top;
}

// A button the player should be able to press but cannot: pressable, yet under something else of
// its own popup or screen.
const GameObject* CoveredBy(const engine::Button* button) {
  if (!Pressable(button)) return nullptr;
  const GameObject* hit = HitAt(button);
  if (!hit || Inside(hit, button->gameObject()) || Owner(hit) != Owner(button->gameObject())) return nullptr;
  return hit;
}

// A text the player sees: what lies topmost at its centre belongs to the text's own group (its
// parent's subtree), not to something drawn over it such as a popup's shade.
bool OnTop(const engine::Text* text) {
  const GameObject* hit = engine::EventSystem::Get().Raycast(text->transform().WorldBounds().Center());
  return !hit || Inside(hit, text->gameObject()->parent());
}
}  // namespace

std::vector<std::string> LayoutCheck::Faults() {
  std::vector<std::string> faults;
  std::vector<const engine::Button*> buttons;
  std::vector<const engine::Text*> texts;
  for (GameObject* o : engine::Canvas::DrawOrder()) {
    if (auto* text = o->GetComponent<engine::Text>()) {
      CheckText(text, faults);
      if (!text->text.empty() && Shown(text) && OnTop(text)) texts.push_back(text);
    }
    auto* button = o->GetComponent<engine::Button>();
    if (!button) continue;
    if (Reachable(button))
      buttons.push_back(button);
    else if (const GameObject* cover = CoveredBy(button))
      faults.push_back(fmt::format("button {} is covered by {}", PathOf(o), PathOf(cover)));
  }
  // A button's caption is centred on it, and a glyph drawn on a picture belongs to the picture;
  // any other text that lies over a button runs into it.
  for (const engine::Button* button : buttons)
    for (const engine::Text* text : texts) {
      engine::Rect t = text->transform().WorldBounds(), b = button->transform().WorldBounds();
      const GameObject* parent = text->gameObject()->parent();
      bool onPicture = parent && parent->GetComponent<engine::Image>();
      if (t.Overlaps(b) && !b.Contains(t.Center()) && !onPicture)
        faults.push_back(fmt::format("text \"{}\" at {} runs into button {}", text->text, PathOf(text->gameObject()),
                                     PathOf(button->gameObject())));
    }
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const GameObject *a = buttons[i]->gameObject(), *b = buttons[j]->gameObject();
      if (Inside(a, b) || Inside(b, a)) continue;
      engine::Rect ra = a->transform().WorldBounds(), rb = b->transform().WorldBounds();
      if (ra.Overlaps({rb.x - kGap, rb.y - kGap, rb.w + 2 * kGap, rb.h + 2 * kGap}))
        faults.push_back(fmt::format("buttons {} and {} overlap or touch", PathOf(a), PathOf(b)));
    }
  return faults;
}
