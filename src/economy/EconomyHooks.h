#pragma once

namespace economy {

// Subscribes the reward economy to the shell's moments (ShellHooks): the home screen's cash
// and gem buttons open the cash-out and exchange popups, the settings popup's invite row the
// invite popup. Called once the game is set up.
class EconomyHooks {
 public:
  static void Subscribe();
};

}  // namespace economy
