#pragma once
// The program's command line: `pipmerge [--headless] [--sdk-demo] [--data-dir DIR] [--seed N]
// [--script FILE] [--SETTING VALUE]…`.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
  bool headless = false;
  bool sdkDemo = false;  // start on the publisher SDK's developer screen instead of the game
  std::string dataDir;
  std::optional<unsigned long long> seed;
  std::string script;
  std::vector<std::pair<std::string, std::string>> settings;  // every other --name value
  std::string error;  // set when the line cannot be understood

  static CommandLine Parse(int argc, char** argv);
  static const char* Usage();
};
