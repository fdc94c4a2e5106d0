#pragma once
// Object templates of the visual effects: the scene-change fade.
class FxPrefabs {
 public:
  static void Register();
};
