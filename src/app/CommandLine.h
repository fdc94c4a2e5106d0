#pragma once
// The program's command line: `pipmerge [--help] [--headless] [--sdk-demo] [--data-dir DIR]
// [--seed N] [--script FILE] [--SETTING VALUE]…`.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
  bool headless = false;
  bool help = false;     // print the usage and stop, touching no data directory
  bool sdkDemo = false;  // start on the publisher SDK's developer screen instead of the game
  std::string dataDir;
  std::optional<unsigned long long> seed;
  std::string script;
  std::vector<std::pair<std::string, std::string>> settings;  // --SETTING VALUE, in order
  std::string error;  // set when the line cannot be understood, or names an unknown flag

  static CommandLine Parse(int argc, char** argv);
  static std::string Usage();
};
