#pragma once
// The scene switcher every button goes through. ChangeScene starts the next scene with the
// score reset; ChangeSceneForced keeps the score (the game-over and pause popups use it).
#include <functional>

#include "engine/core/ProcessReset.h"
#include "shell/SceneName.h"

namespace shell {

class Scenes {
 public:
  static inline SceneName Current = SceneName::Loading;  // the scene last asked for
  static inline engine::ResetsWithProcess<SceneName> CurrentReset_{Current, "Scenes::Current"};

  // The scene-change fade: darkens the screen, then calls `done`. The app sets it (the fade lives
  // with the other effects, above the shell); while unset, a change with `hasEffect` loads at once.
  static inline std::function<void(std::function<void()> done)> fadeIn;
  static inline engine::ResetsWithProcess<std::function<void(std::function<void()> done)>> fadeInReset_{fadeIn, "Scenes::fadeIn"};

  static void ChangeScene(SceneName name, bool hasEffect = false);
  static void ChangeSceneForced(SceneName name, bool hasEffect = false);

 private:
  static void Change(SceneName name, bool resetScore, bool hasEffect);
  static void Load(SceneName name);
};

}  // namespace shell
