// Settings from settings.json and from flags: flags win, bad values and unknown names are
// reported and change nothing, and secrets never reach the log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Settings.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pipmerge-settings-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void File(const std::string& text) { std::ofstream(dir / "settings.json") << text; }
};

TEST_F(SettingsTest, FlagsOverrideTheFileAndTheFileOverridesTheDefaults) {
  File(R"({"ruleServer":"http://10.0.0.1:9000","minLoadingTime":3,"fxDebug":true,"windowScale":0.75})");
  Settings s;
  std::vector<std::string> errors;
  s.Load(dir.string(), {{"minLoadingTime", "0"}}, errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.ruleServer, "http://10.0.0.1:9000");
  EXPECT_EQ(s.minLoadingTime, 0);
  EXPECT_TRUE(s.fxDebug);
  EXPECT_FLOAT_EQ(s.windowScale, 0.75f);
  EXPECT_FLOAT_EQ(s.waitTimeAfterLoadingFinished, 1.f) << "untouched settings keep their defaults";
}

TEST_F(SettingsTest, BadValuesAndUnknownNamesAreReportedAndChangeNothing) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"minLoadingTime", "soon"}, {"minLoadingTime", "5s"}, {"fxDebug", "yes"},
      {"windowScale", "0"},       {"windowScale", "9"},     {"ruleServer", ""},
      {"cipherSalt", "5e8c2a71d94b0f36"},  // lower case
      {"cipherSalt", "5E8C2A71D94B0F3"},   // 15 digits
      {"cipherPassphrase", "Pip-Merg"},    {"cipherPassphrase", "PipMergeX"},
      {"colour", "red"},
  };
  for (const Case& c : cases) {
    Settings s;
    std::vector<std::string> errors;
    s.Load(dir.string(), {{c.name, c.value}}, errors);
    ASSERT_EQ(errors.size(), 1u) << c.name << "=" << c.value;
    EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
    EXPECT_EQ(s.Describe(), Settings().Describe()) << c.name << "=" << c.value;
  }
}

TEST_F(SettingsTest, AFileThatIsNotAnObjectKeepsTheDefaults) {
  File("[1, 2");
  Settings s;
  std::vector<std::string> errors;
  s.Load(dir.string(), {}, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(s.Describe(), Settings().Describe());
}

TEST_F(SettingsTest, SecretsAreMaskedInTheLogLine) {
  Settings s;
  std::vector<std::string> errors;
  s.Load(dir.string(), {{"signingKey", "topsecretkey123"}, {"cipherPassphrase", "AbCdEfGh"}, {"cipherSalt", "0123456789ABCDEF"}},
         errors);
  ASSERT_TRUE(errors.empty());
  EXPECT_EQ(s.cipherPassphrase, "AbCdEfGh");
  const std::string line = s.Describe();
  for (const char* secret : {"topsecretkey123", "AbCdEfGh", "0123456789ABCDEF"})
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
