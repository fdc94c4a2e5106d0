#pragma once
// Object templates of the visual effects: the scene-change fade, which the scene switcher uses.
class FxPrefabs {
 public:
  static void Register();
};
