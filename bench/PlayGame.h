#pragma once
// A finished-tutorial game in the Play scene for benchmarks, driven through the automation
// driver.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/Settings.h"
#include "app/driver/AutomationDriver.h"
#include "app/driver/DriverCommands.h"
#include "engine/backend/Engine.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "persistence/DataGameSave.h"

// A finished-tutorial game in the Play scene, driven through the automation driver.
struct PlayGame {
  // The embedded rule server, or none: nothing listens at the address, the game plays offline.
  enum class RuleServer { Embedded, None };
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pipmerge-bench-play-" + std::to_string(::getpid()));
  engine::HeadlessRunner runner;
  AutomationDriver driver{runner};

  explicit PlayGame(RuleServer rules = RuleServer::Embedded) : settings(Settings::Current()) {
    engine::Engine::ResetAll();
    if (rules == RuleServer::None) Settings::Current().ruleServer = "http://127.0.0.1:9";
    std::filesystem::remove_all(dir);
    engine::DataDir::Set(dir.string());
    engine::Random::Seed(7);
    engine::Log::SetConsole(false);
    GameSetup::Start(true);
    RegisterAllCommands(driver);
    DataGameSave::data->isTutorialDone = true;
    Run("scene Play");
    Run("frames 2");
  }
  ~PlayGame() {
    engine::Engine::ResetAll();
    Settings::Current() = settings;
    std::filesystem::remove_all(dir);
  }
  // Runs a line that must succeed and answers its answer.
  nlohmann::json Run(const std::string& line) {
    std::string answer = driver.Execute(line);
    if (answer.find("\"ok\":false") != std::string::npos) throw std::runtime_error(line + " → " + answer);
    return nlohmann::json::parse(answer);
  }

 private:
  Settings settings;  // as they were before
};
