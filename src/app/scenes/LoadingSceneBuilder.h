#pragma once
// The "Loading" scene: the logo, the loading bar with its percent label, and the managers that
// live for the whole run (the game manager) beside the loading screen's controller.

class LoadingSceneBuilder {
 public:
  static void Build();
};
