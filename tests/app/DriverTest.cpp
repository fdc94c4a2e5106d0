// The automation driver as a script sees it: one JSON line per command, clear errors for bad
// lines, and nothing a script says stops it.
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/CommandOutput.h"
#include "support/GameHarness.h"

namespace {

// Tests the driver at two levels. The fixture tests talk to a game inside the test process, where
// Run gives the parsed answer, Execute the raw text and State the current state, so each step
// builds on the lines sent before it. The tests at the end start the built program through
// RunProgram, which feeds it a whole script at once and hands back its output lines for checking
// by position.
class Driver : public GameHarness {};

TEST_F(Driver, BadLinesAnswerAnErrorAndTheDriverGoesOn) {
  const char* lines[] = {
      "jump",             // unknown command
      "wait",             // missing argument
      "wait soon",        // not a number
      "wait -1",          // negative time
      "frames 1.5",       // not a whole number
      "scene Nowhere",    // no such scene
      "clock +soon",
      "app dance",        // no such notice
      "network maybe",
      "alert ok",         // no alert open
      "press Nobody.OnNothing",
      "drag tray 9,9",    // outside the board
      "fixture board 1 2 3",
      "fixture tray pair 1",
      "screenshot",       // no file
      "ad sometimes",     // no such advert ending
  };
  for (const char* line : lines) {
    // The defaults are chosen to fail: an answer without "ok" counts as true here, and one without
    // "error" as empty below.
    auto answer = Run(line);
    EXPECT_EQ(answer.value("ok", true), false) << line;
    EXPECT_FALSE(answer.value("error", std::string()).empty()) << line;
  }
  EXPECT_EQ(State()["scene"], "Loading") << "the game is still there and answering";
}

TEST_F(Driver, ArbitraryBytesNeverStopIt) {
  // A fixed seed gives the same 300 lines on every run, so the line number in a failure message
  // can be reproduced.
  std::mt19937 random(99);
  const std::string words[] = {"wait", "frames", "drag", "tap", "fixture", "press", "type", "clock", "scene",
                               "state", "app", "network", "alert", "screenshot", "board", "tray", "0", "-1e309"};
  for (int i = 0; i < 300; ++i) {
    std::string line = words[random() % std::size(words)];
    int extra = static_cast<int>(random() % 6);
    for (int k = 0; k < extra; ++k) {
      line += ' ';
      if (random() % 2) {
        line += words[random() % std::size(words)];
      } else {
        // Yields bytes 1 to 255: never a NUL, but line breaks and invalid UTF-8 do occur.
        for (int b = 0; b < 6; ++b) line += static_cast<char>(1 + random() % 255);
      }
    }
    if (line.rfind("screenshot", 0) == 0 || line.rfind("app", 0) == 0) continue;  // files and quitting
    std::string answer = Execute(line);
    if (answer.empty()) continue;  // a skipped line
    // With exceptions off, bad JSON comes back as a discarded value. The parser also rejects
    // invalid UTF-8, so an answer that echoed raw bytes would fail here.
    auto parsed = nlohmann::json::parse(answer, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << "line " << i << " answered " << answer;
    // JSON allows line breaks between tokens, so parsing alone would not prove that the answer is
    // a single line.
    EXPECT_EQ(answer.find('\n'), std::string::npos);
  }
  EXPECT_TRUE(State().contains("scene"));
}

TEST_F(Driver, WaitRunsGameTimeAndStateReportsIt) {
  double before = State()["time"].get<double>();
  Ok("wait 1");
  EXPECT_NEAR(State()["time"].get<double>() - before, 1.0, 0.02);
  Ok("frames 30");
  // Still measured from the first reading: 1 second plus 30 frames at 60 a second makes 1.5. The
  // tolerance is just over one frame.
  EXPECT_NEAR(State()["time"].get<double>() - before, 1.5, 0.02);
}

TEST_F(Driver, TheTutorialFixtureStartsTheNextGameWithoutTheTutorial) {
  Ok("wait 8");
  ASSERT_EQ(State()["scene"], "Home");
  Ok("fixture tutorial done");
  Ok("press HomeScene.OnPlay");
  Ok("wait 1.5");
  auto state = State();
  ASSERT_EQ(state["scene"], "Play");
  EXPECT_EQ(state["tutorialStep"], "Done");
  EXPECT_NE(state["tray"]["kind"], "none") << "the tray offers a die to play at once";
}

// The program itself, fed a script on standard input, as the README shows.
std::vector<std::string> RunProgram(const std::string& arguments, const std::string& input) {
  // The process id keeps test processes running at the same time out of each other's directories.
  std::string dir = std::filesystem::temp_directory_path() / ("pipmerge-driver-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/in.txt") << input;
  // Standard input is a file, so it ends after the script's last line. The log is dropped to leave
  // only answers in the captured output.
  std::string command = std::string(PIPMERGE_BINARY_DIR) + "/pipmerge --headless --data-dir " + dir + " " +
                        arguments + " < " + dir + "/in.txt 2>/dev/null";
  std::vector<std::string> lines = CommandOutput::Of(command).Lines();
  std::filesystem::remove_all(dir);
  return lines;
}

TEST(DriverProgram, AnswersEachLineAndWritesAScreenshot) {
  // Kept outside RunProgram's directory, which is deleted before the lines are returned.
  std::string png = std::filesystem::temp_directory_path() / ("pipmerge-shot-" + std::to_string(::getpid()) + ".png");
  auto lines = RunProgram("", "state\n# a comment\n\nwait 1\nstate\nscreenshot " + png + "\n");
  // Six lines go in, but the comment and the blank one get no answer: 0 is the first state, 1 the
  // wait, 2 the second state, 3 the screenshot.
  ASSERT_EQ(lines.size(), 4u);
  auto first = nlohmann::json::parse(lines[0]), second = nlohmann::json::parse(lines[2]);
  EXPECT_NEAR(second["time"].get<double>() - first["time"].get<double>(), 1.0, 0.02);
  EXPECT_EQ(nlohmann::json::parse(lines[3])["ok"], true);
  std::ifstream file(png, std::ios::binary);
  // Zeroed, so a missing or short file fails the comparison below.
  char magic[8] = {};
  file.read(magic, 8);
  // A PNG file's first byte is not a letter; the name follows in bytes 1 to 3.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::filesystem::remove(png);
}

TEST(DriverProgram, TheSdkDemoFlagOpensTheDeveloperScreen) {
  auto lines = RunProgram("--sdk-demo", "state\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["scene"], "SdkDemo");
}

TEST(DriverProgram, AMissingScriptIsReportedAndStandardInputIsReadInstead) {
  auto lines = RunProgram("--script /nonexistent/script.txt", "state\n");
  // The error about the script comes first, then the answer to the line from standard input.
  ASSERT_EQ(lines.size(), 2u);
  auto error = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(error["ok"], false);
  EXPECT_NE(error["error"].get<std::string>().find("/nonexistent/script.txt"), std::string::npos);
  EXPECT_TRUE(nlohmann::json::parse(lines[1]).contains("scene"));
}

}  // namespace
