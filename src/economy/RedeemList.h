#pragma once
// Hooks a list popup (the cash-out or the exchange popup) into the game manager's countdowns
// of its kind: each second the slot's cell shows the time left, and at 0 it re-reads its
// state. The hooks hold the popup weakly, so they fall silent once it is destroyed.
#include "shell/GameManager.h"

namespace economy {

template <class ListPopup>
void AttachCountdowns(shell::CountdownViews& views, ListPopup* popup) {
  auto cellAt = [self = popup->template handleAs<ListPopup>()](int index) {
    bool present = self && index >= 0 && index < static_cast<int>(self->cells.size());
    return present ? self->cells[index] : nullptr;
  };
  views.list = popup->handle();
  views.updateOrderDeliveryTimeText = [cellAt](int index, const std::string& text) {
    if (auto* cell = cellAt(index)) cell->UpdateOrderDeliveryTimeText(text);
  };
  views.checkLogic = [cellAt](int index) {
    if (auto* cell = cellAt(index)) cell->CheckLogic(-1);
  };
}

// The same for a congratulation popup, which shows the long text of its own slot.
template <class CongratulationPopup>
void AttachCountdown(shell::CountdownViews& views, CongratulationPopup* popup) {
  views.congratulation = popup->handle();
  views.updateProcessText = [self = popup->template handleAs<CongratulationPopup>()](const std::string& text,
                                                                                      int index) {
    if (self) self->UpdateProcessText(text, index);
  };
}

}  // namespace economy
