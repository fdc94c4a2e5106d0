// Pipmerge in the browser: the page's files come out of IndexedDB first, then the game starts
// as the desktop's does, on the page's canvas, asking the rule server at the page's own origin.
// The page exposes the automation driver as pipmerge_driver (one line in, one JSON answer out;
// {"ok":false,"starting":true} until the game has started).
// The page's address may carry the command line's settings and seed (`?seed=1&advertSeconds=2`,
// as the page hands them to main), which tests use; no data directory or mode of the desktop.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/Settings.h"
#include "app/art/UiKit.h"
#include "app/driver/AutomationDriver.h"
#include "app/driver/DriverCommands.h"
#include "engine/backend/WebBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebStorage.h"

namespace {
constexpr const char* kDataDir = "/data";

// clang-format off
EM_JS(char*, pipmerge_page_origin, (void), {
  const origin = location.origin;
  const size = lengthBytesUTF8(origin) + 1;
  const text = _malloc(size);
  stringToUTF8(origin, text, size);
  return text;
});
// clang-format on

std::string PageOrigin() {
  char* text = pipmerge_page_origin();
  std::string origin = text;
  std::free(text);
  return origin;
}

engine::WebBackend& Backend() {
  static engine::WebBackend backend;
  return backend;
}

CommandLine& Line() {
  static CommandLine line;
  return line;
}

// Whether the game has started: until its files are out of IndexedDB the driver answers
// nothing of the game (a state read then would see an empty folder, and remember it).
bool& Started() {
  static bool started = false;
  return started;
}

void Start() {
  Started() = true;
  engine::DataDir::Set(kDataDir);
  engine::DataDir::Tidy();
  engine::Log::Init(kDataDir);
  std::vector<std::string> errors;
  std::vector<std::pair<std::string, std::string>> flags = Line().settings;
  flags.emplace_back("ruleServer", PageOrigin());
  Settings::Current().Load(kDataDir, flags, errors);
  for (auto& e : errors) engine::Log::Error(e);
  engine::Log::Info(Settings::Current().Describe());
  if (Line().seed) engine::Random::Seed(*Line().seed);
  GameSetup::Start(false, "Loading");
  if (!Backend().Open()) return;
  Backend().window().renderer().letterboxColor = ui::colors::kNight;
  Backend().Run(GameSetup::WindowShown);
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* pipmerge_driver(const char* line) {
  static engine::HeadlessRunner runner;
  static AutomationDriver driver = [] {
    AutomationDriver d(runner);
    RegisterAllCommands(d);
    return d;
  }();
  static std::string answer;
  answer = Started() ? driver.Execute(line ? line : "") : R"({"ok":false,"starting":true,"error":"the game is starting"})";
  return answer.c_str();
}

int main(int argc, char** argv) {
  Line() = CommandLine::Parse(argc, argv);
  if (!Line().error.empty()) engine::Log::Error("the page's address: {}", Line().error);
  engine::WebStorage::Mount(kDataDir, Start);
  return 0;
}
