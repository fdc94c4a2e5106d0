// The program's command line: every flag, both spellings of a value, the errors that stop the
// start, and through the program itself a setting given in settings.json and as a flag, the
// seed, and the message for an unknown flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "support/CommandOutput.h"
#include "support/TutorialMoves.h"
#include "support/FileText.h"

namespace {

CommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "pipmerge");
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

using Flags = std::vector<std::pair<std::string, std::string>>;

struct Understood {
  std::vector<std::string> words;
  bool headless;
  std::string dataDir, script;
  std::optional<unsigned long long> seed;
  Flags settings;
  bool sdkDemo = false;
};

TEST(CommandLineParse, EveryFlagInBothSpellings) {
  const Understood cases[] = {
      {{}, false, "", "", std::nullopt, {}},
      {{"--headless"}, true, "", "", std::nullopt, {}},
      {{"--sdk-demo", "--headless"}, true, "", "", std::nullopt, {}, true},
      {{"--data-dir", "/tmp/a b"}, false, "/tmp/a b", "", std::nullopt, {}},
      {{"--data-dir=/tmp/x=y"}, false, "/tmp/x=y", "", std::nullopt, {}},
      {{"--script", "moves.txt"}, false, "", "moves.txt", std::nullopt, {}},
      {{"--seed", "0"}, false, "", "", 0ull, {}},
      {{"--seed=18446744073709551615"}, false, "", "", 18446744073709551615ull, {}},
      {{"--minLoadingTime", "0", "--ruleServer=http://127.0.0.1:8080"}, false, "", "", std::nullopt,
       {{"minLoadingTime", "0"}, {"ruleServer", "http://127.0.0.1:8080"}}},
      {{"--headless", "--seed", "7", "--data-dir", "d", "--script", "s", "--fxDebug", "true"}, true, "d", "s", 7ull,
       {{"fxDebug", "true"}}},
      // A value that looks like a flag is still the value.
      {{"--mediaSource", "--headless"}, false, "", "", std::nullopt, {{"mediaSource", "--headless"}}},
  };
  for (const Understood& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const CommandLine cl = Parse(c.words);
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(cl.headless, c.headless);
    EXPECT_EQ(cl.dataDir, c.dataDir);
    EXPECT_EQ(cl.script, c.script);
    EXPECT_EQ(cl.seed, c.seed);
    EXPECT_EQ(cl.settings, c.settings);
    EXPECT_EQ(cl.sdkDemo, c.sdkDemo);
  }
}

TEST(CommandLineParse, LinesThatStopTheStartSayWhy) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--colour", "red"}, "unknown flag --colour"},
      {{"--colour=red"}, "unknown flag --colour"},
      // Mistyped, it must not swallow the next flag as its value.
      {{"--headles", "--data-dir", "d"}, "unknown flag --headles"},
      {{"--seed", "seven"}, "--seed takes a whole number"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--seed", "7 "}, "--seed takes a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed takes a whole number"},
      {{"--data-dir"}, "missing value for --data-dir"},
      {{"--headless", "--minLoadingTime"}, "missing value for --minLoadingTime"},
      {{"play"}, "unexpected argument \"play\""},
      {{"-x"}, "unexpected argument \"-x\""},
      {{"--"}, "unexpected argument \"--\""},
  };
  for (const auto& [words, error] : cases) {
    SCOPED_TRACE(testing::PrintToString(words));
    EXPECT_EQ(Parse(words).error, error);
  }
}

// The program run on a data directory of its own, fed `input`; what it printed on standard
// output and standard error, and its exit status.
struct Outcome {
  std::vector<nlohmann::json> answers;
  std::string printed;  // standard output as it came
  std::string errors;
  int status = -1;
};

class CommandLineProgram : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pipmerge-cl-" + std::to_string(::getpid()));
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  Outcome Run(const std::string& arguments, const std::string& input) {
    std::ofstream(dir / "in.txt") << input;
    const std::string command = std::string(PIPMERGE_BINARY_DIR) + "/pipmerge --data-dir " + (dir / "data").string() +
                                " " + arguments + " < " + (dir / "in.txt").string() + " 2>" + (dir / "err.txt").string();
    const CommandOutput run = CommandOutput::Of(command);
    Outcome outcome;
    outcome.printed = run.text;
    outcome.status = run.status;
    for (const std::string& line : run.Lines()) outcome.answers.push_back(nlohmann::json::parse(line, nullptr, false));
    outcome.errors = FileText(dir / "err.txt");
    return outcome;
  }
};

TEST_F(CommandLineProgram, AnUnknownFlagStopsTheStartWithTheFlagAndTheUsage) {
  const Outcome outcome = Run("--headless --minLoadingTme 0", "state\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_TRUE(outcome.answers.empty()) << "the game did not start";
  EXPECT_NE(outcome.errors.find("pipmerge: unknown flag --minLoadingTme\n"), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find("usage: pipmerge"), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find("minLoadingTime"), std::string::npos) << "the usage names the settings";
}

TEST_F(CommandLineProgram, HelpPrintsTheUsageAndStartsNothing) {
  for (const char* flag : {"--help", "-h", "--headless --help"}) {
    SCOPED_TRACE(flag);
    const Outcome outcome = Run(flag, "state\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.printed.rfind("usage: pipmerge", 0), 0u) << outcome.printed;
    EXPECT_NE(outcome.printed.find("minLoadingTime"), std::string::npos) << "the usage names the settings";
    EXPECT_EQ(outcome.errors, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data")) << "no log, lock or save was made";
  }
}

// settings.json asks for a 9 s loading bar and the flag for none: the flag wins, so the home
// screen is there after 2.5 s; with the file alone the bar is still filling.
TEST_F(CommandLineProgram, AFlagOverridesTheSameSettingInSettingsJson) {
  std::ofstream(dir / "data" / "settings.json") << R"({"minLoadingTime":9,"ruleServer":"http://127.0.0.1:9"})";
  const std::string script = "wait 2.5\nstate\napp quit\n";
  const Outcome fileOnly = Run("--headless", script);
  ASSERT_EQ(fileOnly.answers.size(), 3u) << fileOnly.errors;
  EXPECT_EQ(fileOnly.answers[1]["scene"], "Loading");
  std::filesystem::remove(dir / "data" / "datagame");
  const Outcome flagged = Run("--headless --minLoadingTime 0", script);
  ASSERT_EQ(flagged.answers.size(), 3u) << flagged.errors;
  EXPECT_EQ(flagged.answers[1]["scene"], "Home");
  EXPECT_EQ(flagged.status, 0);
}

// The pieces the generator offers after the tutorial come from the seed: the same seed deals the
// same trays, another seed others.
TEST_F(CommandLineProgram, TheSeedDecidesThePiecesDealt) {
  // Through the tutorial, then six pieces, each dropped on an emptied board.
  std::string script;
  for (const TutorialMove& move : kTutorialMoves) script += std::string(move.line) + "\n" + move.settle + "\n";
  script += "press Tutorials.OnDoneTutorial\nframes 2\n";
  std::string emptyBoard = "fixture board";
  for (int i = 0; i < 25; ++i) emptyBoard += " 0";
  for (int i = 0; i < 6; ++i) script += emptyBoard + "\nstate\ndrag tray 2,2\nframes 30\n";
  script += "app quit\n";
  auto deal = [&](const std::string& seed) {
    std::filesystem::remove_all(dir / "data");
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << R"({"ruleServer":"http://127.0.0.1:9"})";
    const Outcome outcome = Run("--headless --seed " + seed, script);
    std::vector<nlohmann::json> trays;
    for (const auto& answer : outcome.answers)
      if (answer.contains("tray")) trays.push_back(answer["tray"]);
    EXPECT_EQ(trays.size(), 6u) << outcome.errors;
    return trays;
  };
  const auto first = deal("7");
  EXPECT_EQ(deal("7"), first);
  EXPECT_NE(deal("8"), first);
}

}  // namespace
