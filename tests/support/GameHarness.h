#pragma once
// Runs the whole game in the test process, headless, in a fresh data directory, and drives it
// through the automation driver exactly as a script would.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/SaveWriter.h"
#include "support/HeadlessGame.h"

class GameHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.emplace(std::filesystem::temp_directory_path() /
                  ("pipmerge-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++)));
    game_->Start(kSeed, [this] { BeforeStart(); });
  }
  // Ends the process's game without saving (as a crash or a kill would) and starts it again on
  // the same data directory.
  void Restart() { game_->Restart(kSeed, [this] { BeforeStart(); }); }
  void TearDown() override { game_.reset(); }
  // Runs before the game starts (and before each restart): write files into the data
  // directory or set the clock here.
  virtual void BeforeStart() {}

  // Runs one driver line and returns its answer as written ("" for a skipped line).
  std::string Execute(const std::string& line) { return game_->Execute(line); }
  // Runs one driver line and returns its answer.
  nlohmann::json Run(const std::string& line) {
    std::string answer = game_->Execute(line);
    auto parsed = nlohmann::json::parse(answer, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << line << " → " << answer;
    return parsed;
  }
  // Runs a line that must succeed.
  void Ok(const std::string& line) {
    auto answer = Run(line);
    ASSERT_EQ(answer.value("ok", false), true) << line << " → " << answer.dump();
  }
  nlohmann::json State() { return Run("state"); }
  nlohmann::json Popups() { return State()["popups"]; }
  // For BeforeStart: a rule server where nothing listens, so the cash features stay closed.
  static void UseUnreachableRuleServer() { Settings::Current().ruleServer = "http://127.0.0.1:9"; }
  // Plays on until the cash-reward engine has opened against the game's embedded rule server.
  void WaitForCashFeatures() {
    for (int i = 0; i < 40 && State()["fxStatus"] != "FX_OPEN"; ++i) Ok("wait 0.25");
    ASSERT_EQ(State()["fxStatus"], "FX_OPEN");
    ASSERT_EQ(State()["isFxOpen"], true);
  }
  // The board's rows, top first, each as a string of levels ("00120").
  std::vector<std::string> BoardRows() {
    std::vector<std::string> rows;
    const nlohmann::json state = State();
    for (auto& row : state["board"]) {
      std::string s;
      for (auto& v : row) s += std::to_string(v.get<int>());
      rows.push_back(s);
    }
    return rows;
  }
  // In play: merges of three 4s, chaining into three 5s, until a popup opens (the gift bar's
  // gift, once it has filled far enough).
  void MergeUntilAPopupOpens() {
    for (int i = 0; i < 12 && State()["popups"].empty(); ++i)
      for (const char* line : {"fixture board 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4 4 0 5 5",
                               "fixture tray single 4", "drag tray 4,2", "wait 2"})
        Ok(line);
  }
  // A file of the data directory, once the save writer has written what it was handed.
  std::string DataFile(const std::string& name) const {
    engine::SaveWriter::Wait();
    return (game_->DataDir() / name).string();
  }

 private:
  static constexpr uint32_t kSeed = 1234;
  static inline int counter_ = 0;
  std::optional<HeadlessGame> game_;
};
