#pragma once
// A finished-tutorial game in the Play scene for benchmarks, driven through the automation
// driver.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "persistence/DataGameSave.h"
#include "support/HeadlessGame.h"

// A finished-tutorial game in the Play scene, driven through the automation driver.
struct PlayGame {
  // The embedded rule server, or none: nothing listens at the address, the game plays offline.
  enum class RuleServer { Embedded, None };
  HeadlessGame game{std::filesystem::temp_directory_path() / ("pipmerge-bench-play-" + std::to_string(::getpid()))};

  explicit PlayGame(RuleServer rules = RuleServer::Embedded) {
    game.Start(7, [rules] {
      if (rules == RuleServer::None) Settings::Current().ruleServer = "http://127.0.0.1:9";
      engine::Log::SetConsole(false);
    });
    persistence::DataGameSave::data->isTutorialDone = true;
    Run("scene Play");
    Run("frames 2");
  }
  // Runs a line that must succeed and answers its answer.
  nlohmann::json Run(const std::string& line) {
    std::string answer = game.Execute(line);
    if (answer.find("\"ok\":false") != std::string::npos) throw std::runtime_error(line + " → " + answer);
    return nlohmann::json::parse(answer);
  }
};
