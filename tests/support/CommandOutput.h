#pragma once
// A shell command run to its end: what it printed on its standard output, and how it ended.
//
//   const CommandOutput run = CommandOutput::Of(PIPMERGE_BINARY_DIR "/pipmerge --help");
//   EXPECT_EQ(run.status, 0) << run.text;
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

struct CommandOutput {
  int status = -1;   // its exit status; -1 when it could not run or a signal ended it
  std::string text;  // its standard output

  static CommandOutput Of(const std::string& command) {
    CommandOutput out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char chunk[4096];
    while (const size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) out.text.append(chunk, n);
    const int raw = ::pclose(pipe);
    out.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
  }

  bool ok() const { return status == 0; }
  // The lines it printed, without their ends.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};
