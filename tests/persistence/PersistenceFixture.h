#pragma once
// Each test gets an empty data directory of its own, a fresh engine and the log lines it caused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "persistence/DataGameSave.h"

class PersistenceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DataGameSave::RegisterReset();
    engine::Engine::ResetAll();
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
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string ReadRaw(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  // The lines logged at `level` so far.
  std::vector<std::string> Lines(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& [l, text] : lines_)
      if (l == level) out.push_back(text);
    return out;
  }

  std::filesystem::path dir_;
  std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};
