#pragma once
// The scene switcher every button goes through. ChangeScene starts the next scene with the
// score reset; ChangeSceneForced keeps the score (the game-over and pause popups use it).
#include "shell/SceneName.h"

class Scenes {
 public:
  static inline SceneName Current = SceneName::Loading;  // the scene last asked for

  // There is no scene-switch fade yet, so a change with `hasEffect` loads at once as well.
  static void ChangeScene(SceneName name, bool hasEffect = false);
  static void ChangeSceneForced(SceneName name, bool hasEffect = false);

 private:
  static void Change(SceneName name, bool resetScore);
};
