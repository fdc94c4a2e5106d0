// Pipmerge: the game in a window, or headless under the automation driver.
#include <fstream>
#include <iostream>

#include <sys/stat.h>

#include "app/driver/AutomationDriver.h"
#include "app/CommandLine.h"
#include "app/driver/DriverCommands.h"
#include "app/GameSetup.h"
#include "engine/backend/HeadlessRunner.h"
#include "app/Settings.h"
#include "engine/backend/WindowBackend.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/SdkDemo.h"

namespace {
// Commands are registered before the driver reads its first line. The exit code is 0 once the
// input ends, so a caller must read the answers to learn whether a command failed.
int RunHeadless(const CommandLine& cl) {
  engine::HeadlessRunner runner;
  AutomationDriver driver(runner);
  RegisterAllCommands(driver);
  if (!cl.script.empty()) {
    std::ifstream script(cl.script);
    if (script) {
      driver.Run(script, std::cout);
    } else {
      // A script that cannot be opened is reported as a JSON line, flushed at once by std::endl,
      // and the driver then takes its commands from standard input.
      std::cout << nlohmann::ordered_json{{"ok", false}, {"error", "cannot open script \"" + cl.script + "\""}}.dump()
                << std::endl;
      driver.Run(std::cin, std::cout);
    }
  } else {
    driver.Run(std::cin, std::cout);
  }
  GameSetup::Shutdown();
  return 0;
}
}  // namespace

// Exit codes: 2 for a bad command line, 3 when the data directory is already in use, 0 for help,
// otherwise that of the run.
int main(int argc, char** argv) {
  CommandLine cl = CommandLine::Parse(argc, argv);
  if (!cl.error.empty()) {
    std::cerr << "pipmerge: " << cl.error << "\n" << CommandLine::Usage() << "\n";
    return 2;
  }
  if (cl.help) {
    std::cout << CommandLine::Usage() << "\n";
    return 0;
  }
  // Everything the game writes into its data directory is the player's alone.
  ::umask(077);
  // Comes first because the lock, the log and the settings below all use DataDir::Path().
  if (!cl.dataDir.empty()) engine::DataDir::Set(cl.dataDir);
  // Before the log or any save is opened: a second copy must leave every file as it is.
  if (!engine::DataDirLock::Acquire(engine::DataDir::Path())) {
    const std::string message = "Pipmerge is already running with data directory " + engine::DataDir::Path();
    std::cerr << message << std::endl;
    // A headless run gets the message on standard error only, so no alert waits for a click.
    if (!cl.headless) engine::WindowBackend::ShowStartupAlert("Pipmerge", message);
    return 3;
  }
  engine::DataDir::Tidy();
  engine::Log::Init(engine::DataDir::Path());
  // Problems in the settings are collected and logged; they do not stop the start.
  std::vector<std::string> errors;
  Settings::Current().Load(engine::DataDir::Path(), cl.settings, errors);
  for (auto& e : errors) engine::Log::Error(e);
  engine::Log::Info(Settings::Current().Describe());
  // Seeded before the first scene starts, so that random draws made there already follow the given
  // seed.
  if (cl.seed) engine::Random::Seed(*cl.seed);

  GameSetup::Start(cl.headless, cl.sdkDemo ? SdkDemo::SCENE : "Loading");
  return cl.headless ? RunHeadless(cl) : GameSetup::RunWindow();
}
