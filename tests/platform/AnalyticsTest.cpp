/*
 * Checks that an analytics event becomes one JSON object on its own line of analytics.jsonl, and
 * that a failed append costs only a warning. The clock is frozen, so time stamps can be compared
 * exactly, and the lines are read back from the file itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/backend/Engine.h"
#include "engine/platform/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/TempDataDir.h"

using namespace engine;

namespace {
class AnalyticsLines : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    FreshDataDir();
    WallClock::Freeze(std::chrono::system_clock::from_time_t(1700000000));
  }
  void TearDown() override {
    // The hook set by a test captures that test's local variables by reference, so it must go
    // before ResetAll can log anything.
    Log::SetCaptureHook(nullptr);
    Engine::ResetAll();
  }
  std::vector<nlohmann::json> Lines() {
    std::vector<nlohmann::json> out;
    // A missing file counts as no lines. A line that is not complete JSON makes parse throw and
    // fails the test.
    std::istringstream in(Files::Read(DataDir::File("analytics.jsonl")).value_or(""));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};
}  // namespace

TEST_F(AnalyticsLines, EachEventIsOneJsonLineAppendedAfterTheLast) {
  // The facts are set before Start because the start event carries them.
  Device::SetFacts(DeviceFacts{"Pixel 7", "English", "US", "Android OS 14"});
  Analytics::Start();
  Analytics::Event("ad", {{"action", "show"}, {"adType", "rewarded video"}, {"placement", "Rewarded-Success"}});
  WallClock::AdvanceSeconds(5);
  // The line break must be escaped in the file; written raw, it would split this event over two
  // lines.
  Analytics::Event("note", {{"text", "line one\nline \"two\" \xc3\xa9"}});

  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "start");
  EXPECT_EQ(lines[0]["params"]["model"], "Pixel 7");
  EXPECT_EQ(lines[0]["params"]["language"], "English");
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"time":1700000000,"event":"ad","params":
      {"action":"show","adType":"rewarded video","placement":"Rewarded-Success"}})"));
  EXPECT_EQ(lines[2]["time"], 1700000005);
  EXPECT_EQ(lines[2]["params"]["text"], "line one\nline \"two\" \xc3\xa9");
}

TEST_F(AnalyticsLines, AnUnwritableFileIsLoggedAndTheGameGoesOn) {
  // Opening a directory for appending fails even for root, which file permissions would not
  // ensure.
  std::filesystem::create_directories(DataDir::File("analytics.jsonl"));  // a folder in its place
  std::vector<std::string> warnings;
  Log::SetCaptureHook([&](LogLevel level, const std::string& text) {
    if (level == LogLevel::Warning) warnings.push_back(text);
  });
  Analytics::Event("start");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("analytics: could not append"), std::string::npos) << warnings[0];
}
