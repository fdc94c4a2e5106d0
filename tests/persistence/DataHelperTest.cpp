/*
 * Checks that DataHelper stores typed values in the engine's preferences, falls back to a default
 * for absent keys, and finds the values again after a restart.
 */
#include "persistence/DataHelper.h"

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "persistence/PersistenceFixture.h"

using persistence::DataHelper;

namespace {

using DataHelperTest = PersistenceFixture;

TEST_F(DataHelperTest, BooleansAreStoredAsOneAndZero) {
  DataHelper::SetBool("Music", true);
  DataHelper::SetBool("Sound", false);
  EXPECT_EQ(engine::Prefs::GetInt("Music"), 1);
  // The fallback 7 differs from the stored 0, so the result shows that false was really written
  // rather than left absent.
  EXPECT_EQ(engine::Prefs::GetInt("Sound", 7), 0);
  EXPECT_TRUE(DataHelper::GetBool("Music"));
  EXPECT_FALSE(DataHelper::GetBool("Sound", true));
  engine::Prefs::SetInt("level", 5);
  EXPECT_TRUE(DataHelper::GetBool("level")) << "any non-zero integer reads as true";
}

// Without a fallback argument an absent key reads as zero, empty text or false.
TEST_F(DataHelperTest, AbsentKeysGiveTheDefaults) {
  EXPECT_EQ(DataHelper::GetInt("VLX_Gem"), 0);
  EXPECT_EQ(DataHelper::GetInt("VLX_Gem", 3), 3);
  EXPECT_EQ(DataHelper::GetFloat("f"), 0.0f);
  EXPECT_EQ(DataHelper::GetFloat("f", 2.5f), 2.5f);
  EXPECT_EQ(DataHelper::GetString("s"), "");
  EXPECT_EQ(DataHelper::GetString("s", "x"), "x");
  EXPECT_FALSE(DataHelper::GetBool("b"));
  EXPECT_TRUE(DataHelper::GetBool("b", true));
}

TEST_F(DataHelperTest, ValuesSurviveARestart) {
  DataHelper::SetInt("VLX_Paypal_item3", -1);
  DataHelper::SetFloat("f", 0.1f);
  DataHelper::SetString("s", "zoë");
  DataHelper::SetBool("b", true);
  // Saved before the restart, so the reads below depend on what was stored and not on values still
  // in memory.
  ASSERT_TRUE(engine::Prefs::Save());
  Restart();
  EXPECT_EQ(DataHelper::GetInt("VLX_Paypal_item3"), -1);
  // The comparison is exact: 0.1f has to come back without any rounding.
  EXPECT_EQ(DataHelper::GetFloat("f"), 0.1f);
  EXPECT_EQ(DataHelper::GetString("s"), "zoë");
  EXPECT_TRUE(DataHelper::GetBool("b"));
}

}  // namespace
