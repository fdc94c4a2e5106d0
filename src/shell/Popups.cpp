/*
 * Keeps a shared stack of shown popups, so that closing one brings back the one beneath. Appear
 * shows the root, raises it and pushes a handle; Close hides it, takes its entry out and makes the
 * new top appear again. Shared one-shot flags bend the next step of this cycle and are cleared
 * when used. A scene load empties the stack, and the first popup destroyed after it normally does
 * so again.
 */
#include "shell/Popups.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "shell/GameStatics.h"
#include "shell/AnimationHelper.h"
#include "shell/PopupConstants.h"

using engine::GameObject;

namespace shell {

namespace {
struct Layer {
  const char* tag;
  engine::Handle<GameObject> cached;
  GameObject* Get() {
    // A canvas dies with its scene, so a destroyed one is looked up again by tag. When none is
    // found the handle stays empty and the next call searches again.
    if (!cached || cached->IsDestroyed()) {
      GameObject* found = GameObject::FindWithTag(tag);
      cached = found ? found->handle() : engine::Handle<GameObject>();
    }
    return cached.get();
  }
};
Layer page{"Canvas Page", {}}, popup1{"Canvas Popup 1", {}}, animated{"Canvas Popup Animated", {}},
    popup2{"Canvas Popup 2", {}}, popup3{"Canvas Popup 3", {}}, toast{"Canvas Toast", {}}, fx{"Canvas FX", {}};

// Shows or hides the whole popup and lets it take input or not.
void ShowRoot(engine::CanvasGroup* root, bool shown) {
  if (!root) return;
  root->alpha = shown ? 1.f : 0.f;
  root->interactable = shown;
  root->blocksRaycasts = shown;
}

// Raw pointers are fine here because Awake adds each popup and OnDestroy takes it out.
std::vector<Popups*>& Live() {
  static std::vector<Popups*> live;
  return live;
}
}  // namespace

GameObject* Popups::CanvasPage() { return page.Get(); }
GameObject* Popups::CanvasPopup() { return popup1.Get(); }
GameObject* Popups::CanvasPopupAnimated() { return animated.Get(); }
GameObject* Popups::CanvasPopup2() { return popup2.Get(); }
GameObject* Popups::CanvasPopup3() { return popup3.Get(); }
GameObject* Popups::CanvasToast() { return toast.Get(); }
GameObject* Popups::CanvasFX() { return fx.Get(); }

void Popups::Appear() {
  ShowRoot(Root, true);
  DrawOnTop();
  IsShowed = true;
  // ReshowTop sets the flag for a popup that is already on the stack; without it that popup would
  // be pushed a second time.
  if (StackIgnore)
    StackIgnore = false;
  else
    Stacks.push_back(handleAs<Popups>());
}

// Drawn over every popup shown beneath it, whichever was made last: last among its layer's, and
// moved up into the highest layer that holds one of them (a confirmation lives on a higher
// layer than the popups it may come before).
void Popups::DrawOnTop() {
  GameObject* layer = gameObject()->parent();
  const auto order = [](const GameObject* o) {
    const auto* canvas = o ? o->GetComponent<engine::Canvas>() : nullptr;
    return canvas ? canvas->sortingOrder : 0;
  };
  // Only a strictly higher layer wins: starting at order 1 with shown popups at 2 and 3, the layer
  // ends at 3, while a popup at 1 causes no move. A parent without a canvas counts as 0.
  for (Popups* shown : StackedPopups())
    if (shown != this && shown->IsShown() && order(shown->gameObject()->parent()) > order(layer))
      layer = shown->gameObject()->parent();
  if (layer && layer != gameObject()->parent()) gameObject()->SetParent(layer, true);
  // Has to follow the move, since sibling order is relative to the current parent.
  gameObject()->SetAsLastSibling();
}

void Popups::Hide() {
  ShowRoot(Root, false);
  IsShowed = false;
}

void Popups::RemoveFromStack() {
  auto it = std::find_if(Stacks.begin(), Stacks.end(), [this](const auto& h) { return h.get() == this; });
  if (it != Stacks.end()) Stacks.erase(it);
}

void Popups::ReshowTop() {
  // Handles of destroyed popups go first, so that back() is a live one.
  std::erase_if(Stacks, [](const auto& h) { return !h; });
  if (Stacks.empty()) return;
  StackIgnore = true;
  Stacks.back()->Appear();
}

void Popups::Disappear() { Close(true); }

// Disable never consumes DisappearIgnoreNextAppear: it always shows the popup beneath again.
void Popups::Disable() { Close(false); }

void Popups::Close(bool honourNextAppear) {
  Hide();
  // DisappearIgnore outranks the other flags: it drops the whole stack and nothing is shown again.
  // StackIgnore instead leaves the stack as it is, this popup's entry included.
  if (DisappearIgnore) {
    DisappearIgnore = false;
    Stacks.clear();
  } else if (StackIgnore) {
    StackIgnore = false;
  } else {
    RemoveFromStack();
    if (honourNextAppear && DisappearIgnoreNextAppear)
      DisappearIgnoreNextAppear = false;
    else
      ReshowTop();
  }
}

void Popups::ShowPanel() {
  if (!Panel) return;
  AnimationHelper::AnimatePopupShowScaleHalf(Background, Panel->gameObject(), Panel, PopupConstants::TIME_MULTIPLY_APPEAR);
}

void Popups::ClosePanel(std::function<void()> after) {
  if (!Panel) {  // nothing to animate: closed at once
    // The qualified call is needed: an overriding Disappear may itself call ClosePanel, and a
    // virtual call would then recurse.
    Popups::Disappear();
    if (after) after();
    return;
  }
  AnimationHelper::AnimatePopupCloseScaleHalf(Background, Panel->gameObject(), Panel,
                                              PopupConstants::TIME_MULTIPLY_DISAPPEAR,
                                              [self = handleAs<Popups>(), after] {
                                                // A popup destroyed during the animation skips both
                                                // the close and `after`. Until the animation ends,
                                                // the popup stays on the stack.
                                                if (!self) return;
                                                self->Popups::Disappear();
                                                if (after) after();
                                              });
}

void Popups::HidePanel() {
  if (Panel) Panel->gameObject()->SetActive(false);
  if (Background) Background->SetActive(false);
}

void Popups::ShowPanelAtOnce() {
  if (Background) Background->SetActive(true);
  if (!Panel) return;
  const float fit = AnimationHelper::Multiply();
  Panel->gameObject()->SetActive(true);
  Panel->gameObject()->transform().localScale = {fit, fit};
  Panel->alpha = 1;
}

std::vector<Popups*> Popups::StackedPopups() {
  std::vector<Popups*> out;
  for (auto& h : Stacks)
    if (h) out.push_back(h.get());
  return out;
}

void Popups::Awake() {
  // One listener serves all popups, however many of them awake.
  static bool listening = false;
  if (!listening) {
    listening = true;
    engine::SceneManager::AddLoadedListener(OnSceneLoaded);
  }
  Live().push_back(this);
}

// The engine tells every live popup; the first one resets the stack for the new scene.
void Popups::OnSceneLoaded() {
  if (Live().empty() || _isSetStacks) return;
  Stacks.clear();
  _isSetStacks = true;
  StackIgnore = false;
  DisappearIgnore = false;
  DisappearIgnoreNextAppear = false;
}

void Popups::OnDestroy() {
  std::erase(Live(), this);
  // Only the first popup destroyed after a scene load resets the shared state, as it clears
  // _isSetStacks for the rest. DestroyIgnore spares the state for one destruction.
  if (_isSetStacks && !DestroyIgnore) {
    // Cleared here so that a popup destroyed in mid-animation does not leave the buttons refusing
    // presses.
    GameStatics::IsAnimating = false;
    Stacks.clear();
    _isSetStacks = false;
    StackIgnore = false;
    IsShowed = false;
    DisappearIgnore = false;
    DisappearIgnoreNextAppear = false;
  } else if (DestroyIgnore) {
    DestroyIgnore = false;
  }
}

}  // namespace shell
