/*
 * Turns text lines into calls on registered handlers and their results into JSON text. Run feeds
 * lines to Execute, which splits off the command word, looks up its handler and converts
 * exceptions into failure answers, so one bad command does not end the session.
 */
#include "app/driver/AutomationDriver.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "engine/backend/Engine.h"

namespace {
std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string Failure(const std::string& message) {
  // The replace handler swaps invalid UTF-8 echoed from the input for a replacement character; the
  // default one would throw.
  return nlohmann::ordered_json{{"ok", false}, {"error", message}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

AutomationDriver::AutomationDriver(engine::HeadlessRunner& runner) : runner_(runner) {}

void AutomationDriver::Register(const std::string& command, Handler handler) {
  // Registering a name again replaces its earlier handler.
  handlers_[command] = std::move(handler);
}

std::string AutomationDriver::Execute(const std::string& raw) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return "";
  DriverLine parsed;
  std::istringstream words(line);
  words >> parsed.command;
  auto after = line.find_first_of(" \t");
  parsed.rest = after == std::string::npos ? "" : Trim(line.substr(after));
  for (std::string w; words >> w;) parsed.args.push_back(w);
  auto it = handlers_.find(parsed.command);
  if (it == handlers_.end()) return Failure("unknown command \"" + parsed.command + "\"");
  try {
    return it->second(parsed).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const DriverError& e) {
    return Failure(parsed.command + ": " + e.what());
  } catch (const std::exception& e) {
    return Failure(parsed.command + " failed: " + e.what());
  }
}

void AutomationDriver::Run(std::istream& in, std::ostream& out) {
  for (std::string line; !engine::Engine::QuitDelivered() && std::getline(in, line);) {
    std::string answer = Execute(line);
    // std::endl flushes, so a program waiting for each answer receives it before sending more.
    if (!answer.empty()) out << answer << std::endl;
  }
}
