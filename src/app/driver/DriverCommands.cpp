/*
 * Fills the driver with its core commands: running time, the wall clock, keys, scene changes, app
 * notices, the state report, the native alert, the network and advert endings. Each handler checks
 * its words first and throws DriverError on a bad one, so a refused command has changed nothing.
 * Those that post something for the game to act on then run one frame, so that the answer comes
 * after the game has had a turn. RegisterAllCommands adds the interface, economy and puzzle
 * commands to these.
 */
#include "app/driver/DriverCommands.h"

#include <charconv>
#include <cmath>

#include "app/driver/AutomationDriver.h"
#include "app/driver/EconomyCommands.h"
#include "app/driver/PuzzleCommands.h"
#include "app/driver/UiCommands.h"
#include "app/driver/StateReport.h"
#include "engine/platform/Device.h"
#include "engine/backend/Engine.h"
#include "engine/platform/NativeAlert.h"
#include "engine/ui/Keys.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "services/LocalPublisherSdk.h"
#include "shell/Scenes.h"

using shell::ParseSceneName;
using shell::Scenes;

namespace {
// Turns a whole word into a finite number. from_chars takes no leading plus, so one is stepped
// over: "+90" gives 90. It does stop early at a foreign character and accepts "inf" and "nan",
// hence the checks on the end pointer and on finiteness: "5s" is refused.
double Number(const std::string& text, const char* what) {
  const char* begin = text.data();
  if (!text.empty() && text[0] == '+') ++begin;
  double value = 0;
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw DriverError(std::string("expected a number for ") + what + ", got \"" + text + "\"");
  return value;
}

// Asks only that word i is there; further words pass unnoticed, unlike with RequireArgs. The
// reference points into the line, so it must not outlive it.
const std::string& Arg(const DriverLine& line, size_t i, const char* usage) {
  if (line.args.size() <= i) throw DriverError(std::string("usage: ") + usage);
  return line.args[i];
}

void RequireArgs(const DriverLine& line, size_t n, const char* usage) {
  if (line.args.size() != n) throw DriverError(std::string("usage: ") + usage);
}

// Throws when another SDK is installed, because choosing an advert's ending exists only on the
// local one.
LocalPublisherSdk& LocalSdk() {
  auto* sdk = dynamic_cast<LocalPublisherSdk*>(&PublisherSdk::Instance());
  if (!sdk) throw DriverError("the installed publisher SDK is not the local one");
  return *sdk;
}
}  // namespace

// The handlers hold a reference to the driver that stores them, so a copy of the driver would
// still run the original's runner.
void RegisterCoreCommands(AutomationDriver& d) {
  d.Register("wait", [&d](const DriverLine& l) {
    RequireArgs(l, 1, "wait SECONDS");
    double s = Number(l.args[0], "SECONDS");
    if (s < 0 || s > 86400) throw DriverError("SECONDS must be between 0 and 86400");
    d.runner().RunSeconds(s);
    return AutomationDriver::Ok();
  });
  d.Register("frames", [&d](const DriverLine& l) {
    RequireArgs(l, 1, "frames N");
    double n = Number(l.args[0], "N");
    // The range is checked before the cast below, since converting a double that int64_t cannot
    // hold is undefined. The floor comparison turns away fractions such as 2.5.
    if (n < 0 || n > 5184000 || n != std::floor(n)) throw DriverError("N must be a whole number from 0 to 5184000");
    d.runner().RunFrames(static_cast<int64_t>(n));
    return AutomationDriver::Ok();
  });
  d.Register("clock", [](const DriverLine& l) {
    RequireArgs(l, 1, "clock +SECONDS");
    double s = Number(l.args[0], "SECONDS");
    // The limit is on the size alone, so a negative number passes as well. No frame is run here.
    if (std::fabs(s) > 1e9) throw DriverError("SECONDS out of range");
    engine::WallClock::AdvanceSeconds(s);
    return AutomationDriver::Ok();
  });
  d.Register("key", [&d](const DriverLine& l) {
    const std::string& name = Arg(l, 0, "key back | key turn");
    if (name != "back" && name != "turn") throw DriverError("a key is back or turn, got \"" + name + "\"");
    engine::Keys::Press(name == "back" ? engine::Key::Back : engine::Key::Turn);
    d.runner().RunFrames(1);
    return AutomationDriver::Ok();
  });
  d.Register("scene", [&d](const DriverLine& l) {
    const std::string& text = Arg(l, 0, "scene NAME");
    // Checked before either way of loading, so a mistyped name is answered as an error and the
    // current scene stays.
    if (!engine::SceneManager::Exists(text)) throw DriverError("unknown scene \"" + text + "\"");
    // The game's own scenes change through its switcher; a developer screen simply loads.
    if (auto name = ParseSceneName(text))
      Scenes::ChangeScene(*name);
    else
      engine::SceneManager::LoadScene(text);
    d.runner().RunFrames(1);  // the load happens at the end of a frame
    return AutomationDriver::Ok();
  });
  d.Register("app", [&d](const DriverLine& l) {
    static const std::map<std::string, engine::AppNotice> notices = {
        {"pause", engine::AppNotice::Pause},          {"resume", engine::AppNotice::Resume},
        {"focus-lost", engine::AppNotice::FocusLost}, {"focus-gained", engine::AppNotice::FocusGained},
        {"quit", engine::AppNotice::Quit}};
    RequireArgs(l, 1, "app pause|resume|focus-lost|focus-gained|quit");
    auto it = notices.find(l.args[0]);
    if (it == notices.end()) throw DriverError("unknown notice \"" + l.args[0] + "\"");
    engine::Engine::PostNotice(it->second);
    d.runner().RunFrames(1);
    return AutomationDriver::Ok();
  });
  d.Register("state", [](const DriverLine&) { return BuildState(); });
  d.Register("alert", [&d](const DriverLine& l) {
    RequireArgs(l, 1, "alert ok");
    if (l.args[0] != "ok") throw DriverError("usage: alert ok");
    if (!engine::NativeAlert::PressOk()) throw DriverError("no alert is open");
    d.runner().RunFrames(1);
    return AutomationDriver::Ok();
  });
  d.Register("network", [](const DriverLine& l) {
    RequireArgs(l, 1, "network on|off");
    if (l.args[0] != "on" && l.args[0] != "off") throw DriverError("usage: network on|off");
    engine::Network::SetReachable(l.args[0] == "on");
    return AutomationDriver::Ok();
  });
  d.Register("ad", [](const DriverLine& l) {
    RequireArgs(l, 1, "ad complete|early|error|none");
    // Parsed before the SDK is looked up, so a wrong word gets the usage answer whichever SDK is
    // installed.
    auto ending = ParseAdvertEnding(l.args[0]);
    if (!ending) throw DriverError("usage: ad complete|early|error|none");
    LocalSdk().SetAdvertEnding(*ending);
    return AutomationDriver::Ok();
  });
}

void RegisterAllCommands(AutomationDriver& d) {
  RegisterCoreCommands(d);
  RegisterUiCommands(d);
  RegisterEconomyCommands(d);
  RegisterPuzzleCommands(d);
}
