/*
 * Shows the notice at most once at a time: Show sets isShown before Appear, and both Closed and
 * Disable clear it for the next Show.
 */
#include "shell/popupnointernet.h"

namespace shell {

void popupnointernet::Show() {
  popupnointernet* popup = CheckInstance();
  if (!popup || popup->isShown) return;
  popup->isShown = true;
  popup->Appear();
}

void popupnointernet::Closed() {
  isShown = false;
  PopupOf::Closed();
}

void popupnointernet::Disable() {
  PopupOf::Disable();
  isShown = false;
}

void popupnointernet::OnGotIt() {
  if (!GameStatics::Busy()) OnClose();
}

}  // namespace shell
