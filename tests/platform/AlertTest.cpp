/*
 * Checks the queue of native alerts and the desktop share, which reports through it. Show adds an
 * alert at the back, Current gives the one in front, and PressOk closes that one and runs its
 * action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Clipboard.h"
#include "engine/backend/Engine.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/Share.h"

using namespace engine;

namespace {
// The alert queue and the clipboard are shared by the whole process, so both are reset before and
// after each test.
class Alerts : public ::testing::Test {
 protected:
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override { Engine::ResetAll(); }
};
}  // namespace

TEST_F(Alerts, QueueOpensOneAtATimeAndAnActionsAlertWaitsBehindTheRest) {
  std::vector<std::string> pressed;
  NativeAlert::Show("Error", "This email is not valid!", "OK", [&] {
    pressed.push_back("first");
    // Runs inside PressOk while "Warning" is already waiting, so "Again" has to line up behind it.
    NativeAlert::Show("Again", "from the action");
  });
  NativeAlert::Show("Warning", "Promo Code cannot be blank");
  ASSERT_NE(NativeAlert::Current(), nullptr);
  EXPECT_EQ(NativeAlert::Current()->title, "Error");
  EXPECT_EQ(NativeAlert::Current()->button, "OK");

  EXPECT_TRUE(NativeAlert::PressOk());
  EXPECT_EQ(pressed, std::vector<std::string>{"first"});
  std::vector<std::string> titles;
  for (const auto& a : NativeAlert::Queue()) titles.push_back(a.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Warning", "Again"}));

  // Two alerts are left, so two presses succeed and the third returns false.
  EXPECT_TRUE(NativeAlert::PressOk());
  EXPECT_TRUE(NativeAlert::PressOk());
  EXPECT_EQ(NativeAlert::Current(), nullptr);
  EXPECT_FALSE(NativeAlert::PressOk());
}

TEST_F(Alerts, ResetClosesEveryAlertWithoutRunningActions) {
  bool ran = false;
  NativeAlert::Show("No Internet", "Connect to the internet and try again", "OK", [&] { ran = true; });
  // The reset must drop the pending action, not run it as a press would.
  Engine::ResetAll();
  EXPECT_EQ(NativeAlert::Current(), nullptr);
  EXPECT_FALSE(ran);
}

TEST_F(Alerts, DesktopShareCopiesTheTextAndSaysSo) {
  Share::Text("Pipmerge", "Play Pipmerge with me: https://example.com/app", "Share your app");
  EXPECT_EQ(Clipboard::GetText(), "Play Pipmerge with me: https://example.com/app");
  ASSERT_NE(NativeAlert::Current(), nullptr);
  EXPECT_EQ(NativeAlert::Current()->title, "Share your app");
  EXPECT_EQ(NativeAlert::Current()->message, "The text to share was copied to the clipboard.");
  Engine::ResetAll();
  EXPECT_EQ(Clipboard::GetText(), "") << "the headless clipboard starts empty after a reset";
}
