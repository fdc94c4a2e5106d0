#pragma once
// Start-up and shut-down of the whole game: registration of scenes and templates, the first
// scene, the window loop, and the saves made on the way out.

class GameSetup {
 public:
  static void Start(bool headless);
  static int RunWindow();
  static void Shutdown();
};
