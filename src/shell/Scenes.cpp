/*
 * Switches scenes in a fixed order: the popup stack is emptied, time runs at normal speed again
 * and Current is set before the optional newGame hook runs. The load follows at once, or as the
 * callback of fadeIn.
 */
#include "shell/Scenes.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "shell/GameStatics.h"
#include "shell/Popups.h"
#include "shell/ShellHooks.h"

namespace shell {

std::string SceneNameText(SceneName name) {
  switch (name) {
    case SceneName::Loading: return "Loading";
    case SceneName::Home: return "Home";
    case SceneName::Play: return "Play";
    case SceneName::Tutorial: return "Tutorial";
  }
  return "Loading";
}

std::optional<SceneName> ParseSceneName(const std::string& text) {
  // Compares through SceneNameText, so the match is exact: "Home" parses, "home" does not. A new
  // scene needs both a case there and an entry here.
  for (SceneName name : {SceneName::Loading, SceneName::Home, SceneName::Play, SceneName::Tutorial})
    if (SceneNameText(name) == text) return name;
  return std::nullopt;
}

void Scenes::ChangeScene(SceneName name, bool hasEffect) { Change(name, true, hasEffect); }

void Scenes::ChangeSceneForced(SceneName name, bool hasEffect) { Change(name, false, hasEffect); }

void Scenes::Change(SceneName name, bool resetScore, bool hasEffect) {
  Popups::Stacks.clear();
  engine::Time::timeScale = 1;
  Current = name;
  if (resetScore)
    if (ShellHooks::newGame) ShellHooks::newGame();
  if (!hasEffect || !fadeIn) {
    Load(name);
    return;
  }
  // The fade darkens the screen first; the scene loads under it.
  GameStatics::IsAnimating = true;
  // IsAnimating stays true until the fade calls back, because Load is what clears it.
  fadeIn([name] { Load(name); });
}

void Scenes::Load(SceneName name) {
  GameStatics::IsAnimating = false;
  engine::SceneManager::LoadScene(SceneNameText(name));
}

}  // namespace shell
