// Where a log line goes, and that a line nothing would take is never formatted: the simulator
// plays with the console off and no log file, and formatting its lines cost it for nothing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;

namespace {

int formatted = 0;
// An argument that counts its formatting.
struct Counted {};

}  // namespace

template <>
struct fmt::formatter<Counted> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(const Counted&, Context& ctx) const {
    ++formatted;
    return fmt::formatter<std::string_view>::format("counted", ctx);
  }
};

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formatted = 0;
    dir_ = std::filesystem::temp_directory_path() / ("pipmerge-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    Log::SetConsole(false);
  }
  void TearDown() override {
    Log::SetCaptureHook(nullptr);
    Log::SetEnabled(true);
    Log::Init("");  // lets go of the file
    Log::SetConsole(true);
    std::filesystem::remove_all(dir_);
  }
  std::string FileText() {
    Log::Init("");  // the file sink goes, and with it what it held back
    std::ifstream in(dir_ / "pipmerge.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path dir_;
};

TEST_F(LogTest, ALineIsFormattedOnlyWhereSomethingTakesIt) {
  struct Case {
    const char* what;
    bool file, hook, enabled;
    bool heard;  // by the file or the hook
  };
  const Case cases[] = {
      {"nothing takes it", false, false, true, false},
      {"a log file", true, false, true, true},
      {"a capture hook", false, true, true, true},
      {"output off, a log file", true, false, false, false},
      {"output off, a capture hook", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    formatted = 0;
    std::filesystem::remove(dir_ / "pipmerge.log");
    Log::Init(c.file ? dir_.string() : "");
    Log::SetEnabled(c.enabled);
    std::string hooked;
    if (c.hook) Log::SetCaptureHook([&](LogLevel, const std::string& line) { hooked += line; });
    EXPECT_EQ(Log::Heard(LogLevel::Error), c.heard);
    Log::Error("a line of {}", Counted{});
    Log::SetCaptureHook(nullptr);
    EXPECT_EQ(formatted, c.heard ? 1 : 0);
    const std::string file = FileText();
    EXPECT_EQ(file.find("a line of counted") != std::string::npos, c.file && c.enabled) << file;
    EXPECT_EQ(hooked, c.hook ? "a line of counted" : "");
  }
}

}  // namespace
