#pragma once
// A finished-tutorial game in the Play scene for benchmarks, driven through the automation
// driver.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "app/GameSetup.h"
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
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pipmerge-bench-play-" + std::to_string(::getpid()));
  engine::HeadlessRunner runner;
  AutomationDriver driver{runner};

  PlayGame() {
    engine::Engine::ResetAll();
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
    std::filesystem::remove_all(dir);
  }
  void Run(const std::string& line) {
    std::string answer = driver.Execute(line);
    if (answer.find("\"ok\":false") != std::string::npos) throw std::runtime_error(line + " → " + answer);
  }
};
