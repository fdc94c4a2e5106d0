#pragma once
// The game's scenes; each loads the engine scene of the same name.
#include <cstdint>
#include <optional>
#include <string>

namespace shell {

enum class SceneName : int32_t { Loading = 0, Home = 1, Play = 2, Tutorial = 3 };

// "Loading", "Home", "Play" or "Tutorial".
std::string SceneNameText(SceneName name);
// The scene of that name; nothing for any other text.
std::optional<SceneName> ParseSceneName(const std::string& text);

}  // namespace shell
