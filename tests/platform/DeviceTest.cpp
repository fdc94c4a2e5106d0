/*
 * Checks the facts the engine reports about its machine: language and region worked out from
 * locale text, facts pinned by a test, the stored advertising id and the reachability switch. The
 * locale table needs no engine state. The other tests share a fixture that resets the engine and
 * then switches to an emptied data directory, so a pinned fact or a stored id from one test cannot
 * reach the next.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/platform/Device.h"
#include "engine/backend/Engine.h"
#include "engine/platform/Prefs.h"
#include "platform/TempDataDir.h"

using namespace engine;

namespace {
class DeviceFactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    FreshDataDir();
  }
  void TearDown() override { Engine::ResetAll(); }
};
}  // namespace

TEST(DeviceLocale, LanguageNamesAndRegionsComeFromTheLocaleText) {
  struct Case {
    const char* locale;
    const char* language;
    const char* region;
  } cases[] = {
      {"en_US.UTF-8", "English", "US"},
      {"de_AT.UTF-8@euro", "German", "AT"},
      {"pt-BR", "Portuguese", "BR"},
      {"fr", "French", "US"},
      {"zh_CN.UTF-8", "ChineseSimplified", "CN"},
      {"zh_TW", "ChineseTraditional", "TW"},
      {"zh-Hant-HK", "ChineseTraditional", "HK"},
      {"zh-Hans-SG", "ChineseSimplified", "SG"},
      {"nb_NO", "Norwegian", "NO"},
      {"C", "English", "US"},
      {"POSIX", "English", "US"},
      {"", "English", "US"},
      {"tlh_XX", "Unknown", "XX"},
  };
  // A script tag is not taken for the region: "zh-Hant-HK" gives HK, while Hant selects the
  // traditional name. Text without a region, such as "fr", falls back to US.
  for (const auto& c : cases) {
    EXPECT_EQ(Device::LanguageNameFromLocale(c.locale), c.language) << c.locale;
    EXPECT_EQ(Device::RegionFromLocale(c.locale), c.region) << c.locale;
  }
}

TEST_F(DeviceFactsTest, PinnedFactsReplaceTheRealOnesUntilReset) {
  // Read before pinning, because the value differs by machine and the last check needs it.
  std::string realModel = Device::Model();
  EXPECT_FALSE(realModel.empty());
  EXPECT_FALSE(Device::OperatingSystem().empty());
  Device::SetFacts(DeviceFacts{"iPhone6,1", "German", "DE", "Android OS 13"});
  EXPECT_EQ(Device::Model(), "iPhone6,1");
  EXPECT_EQ(Device::Language(), "German");
  EXPECT_EQ(Device::Region(), "DE");
  EXPECT_EQ(Device::OperatingSystem(), "Android OS 13");
  Engine::ResetAll();
  EXPECT_EQ(Device::Model(), realModel);
}

TEST_F(DeviceFactsTest, AdvertisingIdIsMadeOnceAndSurvivesARestart) {
  std::string id = Device::AdvertisingId();
  // The fixed 4 and the [89ab] are the version and variant digits of a random UUID.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
  EXPECT_EQ(Device::AdvertisingId(), id);
  Prefs::Reset();  // as a new process would: only the file is left
  EXPECT_EQ(Device::AdvertisingId(), id);

  FreshDataDir();
  // The prefs in memory still belong to the old directory, so they are read again from the new
  // one.
  Prefs::Load();
  EXPECT_NE(Device::AdvertisingId(), id) << "another installation gets another id";
}

TEST_F(DeviceFactsTest, ReachabilityIsOnUnlessSwitchedOff) {
  EXPECT_TRUE(Network::IsReachable());
  Network::SetReachable(false);
  EXPECT_FALSE(Network::IsReachable());
  Engine::ResetAll();
  EXPECT_TRUE(Network::IsReachable());
}
