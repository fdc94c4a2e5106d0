#pragma once
// The process-wide state of the app shell (the scene last asked for, the popup stack and its
// flags, the screen class, the popup scale, the busy flag), put back to its start values when
// the engine resets everything.
class ShellStatics {
 public:
  static void RegisterReset();
};
