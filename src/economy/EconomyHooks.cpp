/*
 * Fills three of the shell's hooks with functions that open the economy's popups, so the shell can
 * trigger them without naming those classes.
 */
#include "economy/EconomyHooks.h"

#include "economy/PopupExchange.h"
#include "economy/PopupInvite.h"
#include "economy/PopupPaypal.h"
#include "shell/ShellHooks.h"

using shell::ShellHooks;

namespace economy {

void EconomyHooks::Subscribe() {
  ShellHooks::showPayPalWindow = [] { PopupPaypal::Show(); };
  ShellHooks::showGemExchange = [] { PopupExchange::Show(); };
  ShellHooks::showInvite = [] { PopupInvite::Show(); };
}

}  // namespace economy
