#include "puzzle/PopupPowerUpPreview.h"

#include "engine/ui/EventSystem.h"
#include "puzzle/PopupPowerUp.h"

namespace puzzle {

PopupPowerUpPreview::PopupPowerUpPreview() { ListenPointer(engine::kPointerClick); }

void PopupPowerUpPreview::OnPointerClick(engine::PointerEvent&) { _isMe = true; }

void PopupPowerUpPreview::Update() {
  auto& input = engine::EventSystem::Get();
  PopupPowerUp* popup = PopupPowerUp::_Instance.get();
  if (input.PressedThisFrame() && !_isTouch && _isMe && popup && popup->gameObject()->activeInHierarchy()) {
    _isTouch = true;
    ShowPopup(false);
  } else if (input.ReleasedThisFrame() && _isTouch && _isMe && popup) {
    _isTouch = false;
    _isMe = false;
    ShowPopup(true);
  }
}

// While hidden the popup takes no presses either: the finger that peeks must not buy an item
// it cannot see.
void PopupPowerUpPreview::ShowPopup(bool shown) {
  PopupPowerUp* popup = PopupPowerUp::_Instance.get();
  if (!popup || !popup->Root) return;
  popup->Root->alpha = shown ? 1.f : 0.f;
  popup->Root->interactable = shown;
}

}  // namespace puzzle
