#pragma once
// The analytics sink: each event is appended as one JSON line to "analytics.jsonl" in the data
// directory: {"time":<unix seconds>,"event":"<name>","params":{...}}.
#include <map>
#include <string>

namespace engine {

class Analytics {
 public:
  // Opens a session: a "start" event carrying the device facts.
  static void Start();
  static void Event(const std::string& name, const std::map<std::string, std::string>& params = {});
};

}  // namespace engine
