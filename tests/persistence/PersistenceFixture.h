#pragma once
// Each test gets an empty data directory of its own, a fresh engine, the log lines it caused,
// and a fixed wall clock in a fixed time zone with summer time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/SaveWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "persistence/DataGameSave.h"
#include "support/FileText.h"

class PersistenceFixture : public ::testing::Test {
 protected:
  // Central European time; the frozen clock reads 2024-03-05 13:07:09 UTC.
  static constexpr const char* TEST_ZONE = "CET-1CEST,M3.5.0,M10.5.0/3";
  static constexpr const char* TEST_NOW_TEXT = "2024-03-05T14:07:09+01:00";
  static constexpr std::chrono::seconds TEST_NOW{1709644029};

  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) oldZone_ = tz;
    ::setenv("TZ", TEST_ZONE, 1);
    ::tzset();
    Restart();
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("pipmerge-persistence-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir_);
    engine::DataDir::Set(dir_.string());
    engine::Log::SetConsole(false);
    engine::Log::SetCaptureHook([this](engine::LogLevel level, const std::string& text) {
      lines_.push_back({level, text});
    });
  }
  void TearDown() override {
    engine::Log::SetCaptureHook(nullptr);
    engine::Files::SetStepHook(nullptr);
    engine::Engine::ResetAll();
    std::filesystem::remove_all(dir_);
    if (oldZone_)
      ::setenv("TZ", oldZone_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

  // A new process as far as the game can tell: everything reset, the clock at the test moment.
  static void Restart() {
    engine::Engine::ResetAll();
    engine::WallClock::Freeze(std::chrono::system_clock::time_point(TEST_NOW));
  }

  // Saves the model and waits for the save writer: true when the file was written.
  static bool SaveNow() {
    persistence::DataGameSave::SaveToLocal();
    return engine::SaveWriter::Wait();
  }
  // The names of the files in the data directory that begin with `prefix`, sorted.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string ReadRaw(const std::string& name) const {
    return FileText(Path(name));
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  // The lines logged at `level` so far.
  std::vector<std::string> Lines(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& [l, text] : lines_)
      if (l == level) out.push_back(text);
    return out;
  }

  static std::string Golden(const std::string& name) {
    return FileText(std::string(PIPMERGE_SOURCE_DIR) + "/tests/persistence/golden/" + name);
  }

  std::filesystem::path dir_;
  std::optional<std::string> oldZone_;
  std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};
