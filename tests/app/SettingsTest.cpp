// Settings from settings.json and from flags: flags win, bad values and unknown names are
// reported and change nothing, and secrets never reach the log line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Settings.h"
#include "support/CommandOutput.h"

namespace {

// Fixture tests write a settings.json into a temporary directory, or leave it out, pass that
// directory and a list of name and value flags to Load, and then read the fields, the error list
// and the Describe line. A newly made Settings is the measure of the defaults. File has to come
// before Load for its text to count. The last test does without the fixture and runs the built
// program with the refused flag.
class SettingsTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. Tests in one process share the
  // path, so TearDown must delete it or the next test would load the file left behind.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pipmerge-settings-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the whole text is written before
  // the caller's next line loads it.
  void File(const std::string& text) { std::ofstream(dir / "settings.json") << text; }
};

TEST_F(SettingsTest, FlagsOverrideTheFileAndTheFileOverridesTheDefaults) {
  File(R"({"ruleServer":"http://10.0.0.1:9000","minLoadingTime":3,"fxDebug":true,"windowScale":0.75})");
  Settings s;
  std::vector<std::string> errors;
  // The file says 3 and the flag 0, so a result of 0 shows that a zero flag counts as given.
  s.Load(dir.string(), {{"minLoadingTime", "0"}}, errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.ruleServer, "http://10.0.0.1:9000");
  EXPECT_EQ(s.minLoadingTime, 0);
  EXPECT_TRUE(s.fxDebug);
  EXPECT_FLOAT_EQ(s.windowScale, 0.75f);
  EXPECT_FLOAT_EQ(s.waitTimeAfterLoadingFinished, 1.f) << "untouched settings keep their defaults";
}

TEST_F(SettingsTest, BadValuesAndUnknownNamesAreReportedAndChangeNothing) {
  // No file is written in this test, so the single error expected below comes from the flag, and a
  // missing settings.json is not an error. The value 5s begins with a number and is still refused.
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
    // Stops here on an empty list, because the next line reads its first entry.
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
  File(R"({"signingKey":"topsecretkey123"})");
  Settings s;
  std::vector<std::string> errors;
  s.Load(dir.string(), {{"cipherPassphrase", "AbCdEfGh"}, {"cipherSalt", "0123456789ABCDEF"}}, errors);
  ASSERT_TRUE(errors.empty());
  // Shows that the secrets were really loaded; otherwise their absence from the line would prove
  // nothing.
  EXPECT_EQ(s.signingKey, "topsecretkey123");
  EXPECT_EQ(s.cipherPassphrase, "AbCdEfGh");
  const std::string line = s.Describe();
  for (const char* secret : {"topsecretkey123", "AbCdEfGh", "0123456789ABCDEF"})
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// The process list is public: the key comes from settings.json or the environment, the
// environment winning, and a flag naming it is refused with where to put it instead.
TEST_F(SettingsTest, TheSigningKeyComesFromTheFileOrTheEnvironmentNeverAFlag) {
  File(R"({"signingKey":"filekey12345","caFile":"/etc/pipmerge/rules.pem"})");
  struct Case {
    const char* name;
    const char* environment;  // null: unset
    std::vector<std::pair<std::string, std::string>> flags;
    std::string key;
    size_t errors;
  };
  const std::vector<Case> cases{
      {"the file", nullptr, {}, "filekey12345", 0},
      {"the environment over the file", "envkey123456", {}, "envkey123456", 0},
      {"a flag refused", nullptr, {{"signingKey", "flagkey12345"}}, "filekey12345", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.environment) setenv(Settings::SIGNING_KEY_VARIABLE, c.environment, 1);
    Settings s;
    std::vector<std::string> errors;
    s.Load(dir.string(), c.flags, errors);
    // Unset before the checks, since a failing ASSERT leaves the test and would hand the variable
    // to later ones. The null cases count on it being unset when the test starts.
    unsetenv(Settings::SIGNING_KEY_VARIABLE);
    EXPECT_EQ(s.signingKey, c.key);
    // Overriding or refusing the key must not lose the file's other settings.
    EXPECT_EQ(s.caFile, "/etc/pipmerge/rules.pem");
    ASSERT_EQ(errors.size(), c.errors);
    for (const auto& error : errors) {
      EXPECT_NE(error.find("settings.json"), std::string::npos) << error;
      EXPECT_NE(error.find(Settings::SIGNING_KEY_VARIABLE), std::string::npos) << error;
      EXPECT_EQ(error.find("flagkey12345"), std::string::npos) << error;
    }
  }
}

// What a player sees: the program stops before it starts and says where the key goes.
TEST(SigningKeyFlag, IsRefusedByTheProgramWithWhereToPutTheKey) {
  for (const char* flag : {"--signingKey flagkey12345", "--signingKey=flagkey12345"}) {
    SCOPED_TRACE(flag);
    // The redirections put the error stream into the captured text and give the program an input
    // already at its end, so it cannot wait for one.
    const std::string command = std::string(PIPMERGE_BINARY_DIR) + "/pipmerge --headless " + flag + " 2>&1 </dev/null";
    const CommandOutput run = CommandOutput::Of(command);
    const std::string& output = run.text;
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(output.find("--signingKey is refused"), std::string::npos) << output;
    EXPECT_NE(output.find("settings.json"), std::string::npos) << output;
    EXPECT_NE(output.find(Settings::SIGNING_KEY_VARIABLE), std::string::npos) << output;
    EXPECT_EQ(output.find("flagkey12345"), std::string::npos) << output;
  }
}

}  // namespace
