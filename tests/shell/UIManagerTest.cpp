#include <string>

#include "puzzle/PlayHarness.h"
#include "shell/UIManager.h"

using shell::UIManager;

namespace {

struct UIManagerTest : PlayHarness {
  engine::Text& Label() { return *UIManager::Instance()->scoreText; }
  int Shown() { return std::stoi(Label().text); }
  // Frames until the label reads `score`, in seconds (at most 3 s).
  float SecondsUntilShown(int score) {
    int frames = 0;
    while (Label().text != std::to_string(score) && frames < 180) {
      Ok("frames 1");
      ++frames;
    }
    return frames / 60.f;
  }
};

// The count-up lasts by the size of the rise and passes through the values between.
TEST_F(UIManagerTest, SetScoreCountsUpByTheRise) {
  const struct {
    int from, to;
    float seconds;
  } cases[] = {{0, 150, 1.0f},  {0, 100, 1.0f}, {0, 99, 0.7f},     {0, 50, 0.7f},   {0, 49, 0.45f},
               {0, 20, 0.45f}, {0, 19, 0.35f}, {100, 110, 0.35f}, {300, 303, 0.35f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    Label().text = std::to_string(c.from);
    UIManager::Instance()->SetScore(c.to);
    Ok("frames " + std::to_string(static_cast<int>(c.seconds * 30)));
    EXPECT_GT(Shown(), c.from);
    EXPECT_LT(Shown(), c.to);
    float rest = SecondsUntilShown(c.to);
    EXPECT_NEAR(c.seconds * 0.5f + rest, c.seconds, 1.5f / 60);
  }
}

// A new score cancels the running count: it goes on from the value shown, and the old count
// never writes over it.
TEST_F(UIManagerTest, ANewScoreTakesOverFromTheValueShown) {
  EXPECT_EQ(Label().text, "0");
  UIManager::Instance()->SetScore(150);
  Ok("frames 30");
  int midway = Shown();
  ASSERT_GT(midway, 0);
  UIManager::Instance()->SetScore(160);
  Ok("frames 1");
  EXPECT_GE(Shown(), midway);
  SecondsUntilShown(160);
  Ok("wait 2");
  EXPECT_EQ(Label().text, "160");
}

}  // namespace
