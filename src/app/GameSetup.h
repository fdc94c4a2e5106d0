#pragma once
#include <string>

// Start-up and shut-down of the whole game: registration of scenes and templates, the first
// scene, the window loop, and the saves made on the way out.

class GameSetup {
 public:
  // `firstScene` is the scene the run opens with ("Loading" for the game itself).
  static void Start(bool headless, const std::string& firstScene = "Loading");
  static int RunWindow();
  // What the window's backends do once the first frame shows (the desktop's and the page's).
  static void WindowShown();
  static void Shutdown();
};
