#pragma once
// The automation driver: reads commands, one a line, and answers each at once with one JSON
// line. Blank lines and lines starting with '#' are skipped. Nothing a script says can crash it:
// unknown commands, malformed lines and failing handlers answer {"ok":false,"error":"…"}.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/HeadlessRunner.h"

struct DriverLine {
  std::string command;
  std::vector<std::string> args;  // the words after the command
  std::string rest;               // everything after the command word, as typed
};

class AutomationDriver {
 public:
  // A handler answers a JSON object; throwing DriverError answers {"ok":false,"error":…}.
  using Handler = std::function<nlohmann::ordered_json(const DriverLine&)>;

  explicit AutomationDriver(engine::HeadlessRunner& runner);
  void Register(const std::string& command, Handler handler);
  // One line in, one answer out; empty for a skipped line.
  std::string Execute(const std::string& line);
  // Reads lines until the input ends or the game quits.
  void Run(std::istream& in, std::ostream& out);

  engine::HeadlessRunner& runner() { return runner_; }
  static nlohmann::ordered_json Ok() { return {{"ok", true}}; }

 private:
  engine::HeadlessRunner& runner_;
  std::map<std::string, Handler> handlers_;
};

struct DriverError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
