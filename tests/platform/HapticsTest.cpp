// The rumble motor: without one (this machine, headless runs) a rumble does nothing and says so
// once; with one, each rumble reaches it within its limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "support/RecordingRumbler.h"

using namespace engine;

namespace {

// Collects the engine's log lines so that tests can count a message. The hook captures the fixture
// itself and is therefore removed in TearDown, before the fixture is destroyed.
class Rumble : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    Log::SetCaptureHook([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    Log::SetCaptureHook(nullptr);
    Engine::ResetAll();
  }
  int LinesWith(const std::string& part) const {
    int n = 0;
    // The comparison adds 1 for a line that contains the text and 0 otherwise.
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

TEST_F(Rumble, WithoutARumblerNothingHappensAndTheLogSaysSoOnce) {
  // The window build's search: SDL's haptic devices and game controllers.
  if (Haptics::OpenDevice()) GTEST_SKIP() << "this machine has a rumble device";
  EXPECT_FALSE(Haptics::HasDevice());
  // Three rumbles but one line: the notice is remembered after the first.
  for (int i = 0; i < 3; ++i) Haptics::Rumble(1, 200);
  EXPECT_EQ(LinesWith("no rumble device"), 1);
  // The reset also clears that memory, so the count goes from 1 to 2.
  Haptics::Reset();
  Haptics::Rumble(1, 200);
  EXPECT_EQ(LinesWith("no rumble device"), 2) << "said again after a reset";
}

TEST_F(Rumble, ARumblerFeelsEachRumbleWithinItsLimits) {
  std::vector<RecordingRumbler::Played> played;
  RecordingRumbler::Install(played);
  ASSERT_TRUE(Haptics::HasDevice());
  // A strength of 3 is felt as 1, while a strength of zero or less, or a length of 0 ms, does not
  // reach the rumbler at all.
  const struct {
    float strength;
    int milliseconds;
    bool felt;
    float feltStrength;
  } cases[] = {{0.5f, 100, true, 0.5f}, {3.f, 100, true, 1.f}, {0.f, 100, false, 0}, {-1.f, 100, false, 0},
               {0.5f, 0, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strength << " for " << c.milliseconds << " ms");
    // Emptied for each case, so the size below counts this rumble alone.
    played.clear();
    Haptics::Rumble(c.strength, c.milliseconds);
    ASSERT_EQ(played.size(), c.felt ? 1u : 0u);
    if (c.felt) EXPECT_EQ(played[0].strength, c.feltStrength);
  }
  EXPECT_EQ(LinesWith("no rumble device"), 0);
}

}  // namespace
