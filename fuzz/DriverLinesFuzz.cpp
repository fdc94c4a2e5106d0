// Arbitrary bytes as an automation driver script, run against the whole game started afresh
// for every input. Each line the driver does not skip must answer exactly one line holding a
// JSON object whose "ok", when there, is a boolean, a false one with a non-empty "error"
// (`state` answers its report, which has no "ok"); no line may crash, hang or leak. Three kinds
// of line are kept out of a run: `screenshot` (it writes a file where the line says), `app quit`
// (it ends the game), and a `wait` or `frames` longer than a few seconds of game time (so one
// input stays short).
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "app/driver/AutomationDriver.h"
#include "app/driver/DriverCommands.h"
#include "app/GameSetup.h"
#include "app/Settings.h"
#include "engine/backend/Engine.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"

namespace {

using fuzz::Require;

constexpr double kLongestWait = 3;  // seconds of game time one line may run
constexpr int kMostScenes = 8;      // scene changes one input may ask for

bool KeptOut(const std::string& line, int& scenes) {
  std::istringstream words(line);
  std::string command, argument;
  words >> command >> argument;
  if (command == "screenshot") return true;
  if (command == "scene") return ++scenes > kMostScenes;
  if (command == "app" && argument == "quit") return true;
  if (command == "wait" || command == "frames") {
    const double amount = std::strtod(argument.c_str(), nullptr);
    const double seconds = command == "wait" ? amount : amount * engine::HeadlessRunner::kFrameSeconds;
    return !std::isfinite(seconds) || seconds > kLongestWait;
  }
  return false;
}

void RequireOneJsonAnswer(const std::string& answer) {
  Require(answer.find('\n') == std::string::npos);
  const auto parsed = nlohmann::json::parse(answer, nullptr, false);
  Require(parsed.is_object());
  if (!parsed.contains("ok")) return;
  Require(parsed["ok"].is_boolean());
  if (!parsed["ok"].get<bool>()) Require(parsed.contains("error") && !parsed["error"].get<std::string>().empty());
}

// Every request fails at once, as with no network. Nothing is ever in flight, so the headless
// runner never paces frames to real time and an input runs at full speed.
class Offline : public engine::HttpClient {
 public:
  void Send(engine::HttpRequest, Callback done) override { done({0, "", "offline"}); }
  void Poll() override {}
  size_t InFlight() const override { return 0; }
};

std::string& DataDirectory() {
  static std::string dir;
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/pipmerge-fuzz-driver-XXXXXX";
  DataDirectory() = mkdtemp(pattern);
  engine::Log::SetConsole(false);
  // No embedded rule server: its threads would outlive a run, and every request fails anyway.
  Settings::Current().ruleServer = "http://127.0.0.1:9";
  std::atexit([] { std::filesystem::remove_all(DataDirectory()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine::ResetAll();
  std::filesystem::remove_all(DataDirectory());
  std::filesystem::create_directories(DataDirectory());
  engine::DataDir::Set(DataDirectory());
  engine::Http::SetClient(std::make_unique<Offline>());
  engine::Random::Seed(1);
  GameSetup::Start(true);
  engine::HeadlessRunner runner;
  AutomationDriver driver(runner);
  RegisterAllCommands(driver);

  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  int scenes = 0;
  for (std::string line; std::getline(script, line) && !engine::Engine::QuitDelivered();) {
    if (KeptOut(line, scenes)) continue;
    const std::string answer = driver.Execute(line);
    if (!answer.empty()) RequireOneJsonAnswer(answer);
  }
  engine::Engine::ResetAll();
  engine::Http::SetClient(nullptr);
  return 0;
}
