#pragma once
// The whole game in this process, headless, on a data directory of its own, driven through the
// automation driver exactly as a script would: the tests' harness and the benchmarks' games are
// made of it. When it goes, the engine is reset, the settings are put back as they were and the
// directory is removed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/GameSetup.h"
#include "app/RuleServerSetup.h"
#include "app/Settings.h"
#include "app/driver/AutomationDriver.h"
#include "app/driver/DriverCommands.h"
#include "engine/backend/Engine.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"

class HeadlessGame {
 public:
  // Resets the engine and makes `dataDir` (emptied first) the game's; the game starts with Start.
  explicit HeadlessGame(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
    engine::Engine::ResetAll();
    std::filesystem::remove_all(dataDir_);
    engine::DataDir::Set(dataDir_.string());
    RegisterAllCommands(driver_);
  }
  ~HeadlessGame() {
    engine::Engine::ResetAll();
    RuleServerSetup::Stop();  // it may still be making its key and store in the directory
    Settings::Current() = settings_;
    std::filesystem::remove_all(dataDir_);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Seeds the random numbers with `seed`, runs `beforeStart` (files written into the data
  // directory, settings or the clock set) and starts the game.
  void Start(uint32_t seed, const std::function<void()>& beforeStart = {}) {
    engine::Random::Seed(seed);
    if (beforeStart) beforeStart();
    GameSetup::Start(true);
  }
  // Ends the game without saving (as a crash or a kill would) and starts it again as Start does,
  // on the same data directory.
  void Restart(uint32_t seed, const std::function<void()>& beforeStart = {}) {
    engine::Engine::ResetAll();
    engine::DataDir::Set(dataDir_.string());
    Start(seed, beforeStart);
  }

  // Runs one driver line and returns its answer as written ("" for a skipped line).
  std::string Execute(const std::string& line) { return driver_.Execute(line); }
  const std::filesystem::path& DataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
  Settings settings_ = Settings::Current();  // as they were before
  engine::HeadlessRunner runner_;
  AutomationDriver driver_{runner_};
};
