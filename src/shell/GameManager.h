#pragma once
// The one manager that lives for the whole run. This is its smallest form: whether the cash
// features are open, and where the gem balance is mirrored.
#include "shell/Singleton.h"

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr const char* GEM_PREF = "VLX_Gem";

  bool isFxOpen = false;  // set once the cash-reward engine has started

  // Pushes the gem balance out: 0 is ignored; while the cash features are closed it goes to
  // the preferences. The cash-reward bridge that takes it while they are open is not part of
  // the game yet, so then nothing is written.
  void Set_Gem(int value);
};
