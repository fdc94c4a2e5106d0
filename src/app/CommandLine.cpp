#include "app/CommandLine.h"

#include "app/Settings.h"

#include <charconv>

CommandLine CommandLine::Parse(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--headless") {
      cl.headless = true;
      continue;
    }
    if (arg == "--sdk-demo") {
      cl.sdkDemo = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0 || arg.size() < 3) {
      cl.error = "unexpected argument \"" + arg + "\"";
      return cl;
    }
    std::string name = arg.substr(2), value;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      cl.error = "missing value for " + arg;
      return cl;
    }
    if (name == "data-dir") {
      cl.dataDir = value;
    } else if (name == "script") {
      cl.script = value;
    } else if (name == "seed") {
      unsigned long long seed = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (ec != std::errc() || end != value.data() + value.size()) {
        cl.error = "--seed takes a whole number";
        return cl;
      }
      cl.seed = seed;
    } else if (std::string refusal = Settings::FlagRefusal(name); !refusal.empty()) {
      cl.error = std::move(refusal);
      return cl;
    } else {
      cl.settings.emplace_back(name, value);
    }
  }
  return cl;
}

const char* CommandLine::Usage() {
  return "usage: pipmerge [--headless] [--sdk-demo] [--data-dir DIR] [--seed N] [--script FILE] [--SETTING VALUE]...";
}
