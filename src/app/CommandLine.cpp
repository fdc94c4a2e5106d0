/*
 * Reads the game's command line in one pass from left to right. The first problem ends the pass
 * with `error` set, and --help ends it with `help` set, so the other fields then hold only what
 * came before. Names that the parser does not handle itself are checked against Settings and
 * collected in order, repeats included.
 */
#include "app/CommandLine.h"


#include "app/Settings.h"
#include "engine/core/NumberText.h"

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
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
      return cl;
    }
    // The length test refuses a bare "--", which would leave an empty name.
    if (arg.rfind("--", 0) != 0 || arg.size() < 3) {
      cl.error = "unexpected argument \"" + arg + "\"";
      return cl;
    }
    std::string name = arg.substr(2), value;
    // Only the first '=' splits, so --script=a=b gives the value "a=b".
    const auto eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // A mistyped flag stops the start: taken as a setting it would be ignored, and its value
    // would swallow the next flag.
    if (name != "data-dir" && name != "script" && name != "seed" && !Settings::Known(name)) {
      cl.error = "unknown flag --" + name;
      return cl;
    }
    // Tests for the '=' and not for an empty value: "--script=" means an empty value and leaves
    // the next argument alone.
    if (eq == std::string::npos) {
      if (i + 1 >= argc) {
        cl.error = "missing value for " + arg;
        return cl;
      }
      value = argv[++i];
    }
    if (name == "data-dir") {
      cl.dataDir = value;
    } else if (name == "script") {
      cl.script = value;
    } else if (name == "seed") {
      auto seed = engine::NumberFromText<unsigned long long>(value);
      if (!seed) {
        cl.error = "--seed takes a whole number";
        return cl;
      }
      cl.seed = *seed;
    } else if (std::string refusal = Settings::FlagRefusal(name); !refusal.empty()) {
      cl.error = std::move(refusal);
      return cl;
    } else {
      cl.settings.emplace_back(name, value);
    }
  }
  return cl;
}

std::string CommandLine::Usage() {
  return "usage: pipmerge [--help] [--headless] [--sdk-demo] [--data-dir DIR] [--seed N] [--script FILE] [--SETTING VALUE]...\n"
         "settings: " + Settings::Names();
}
