#pragma once
// The game program itself (build/pipmerge --headless) as a child process: driver lines go to
// its standard input, its answers come back one line each, its standard error (the log) is kept
// in an unnamed temporary file, and it can be killed at any moment.
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

class GameProcess {
 public:
  GameProcess(const std::string& dataDir, const std::vector<std::string>& flags) {
    char errName[] = "/tmp/pipmerge-stderr-XXXXXX";
    err_ = mkstemp(errName);
    if (err_ < 0) return;
    unlink(errName);
    std::vector<std::string> args{std::string(PIPMERGE_BINARY_DIR) + "/pipmerge", "--headless", "--data-dir", dataDir};
    args.insert(args.end(), flags.begin(), flags.end());
    process_.Start(args, {.in = ChildProcess::PIPE, .out = ChildProcess::PIPE, .err = err_});
  }
  ~GameProcess() {
    process_.Kill();
    if (err_ >= 0) close(err_);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  void Send(const std::string& line) {
    std::string text = line + "\n";
    if (process_.Input() >= 0 && write(process_.Input(), text.data(), text.size()) < 0) CloseInput();
  }
  // The next answer line; nothing when none comes within `timeout`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    return process_.ReadLine(timeout);
  }
  // Sends a line and gives its answer.
  std::string Ask(const std::string& line) {
    Send(line);
    return ReadLine().value_or("");
  }
  void CloseInput() { process_.CloseInput(); }
  void Kill() { process_.Kill(); }
  // The exit status, once the process has ended (waits up to `timeout`); -1 for a signal.
  std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(30)) { return process_.Wait(timeout); }
  bool Running() { return process_.Running(); }
  pid_t Pid() const { return process_.Pid(); }
  // Everything written to standard error so far.
  std::string Errors() const {
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = pread(err_, chunk, sizeof chunk, static_cast<off_t>(text.size()))) > 0;)
      text.append(chunk, static_cast<size_t>(n));
    return text;
  }

 private:
  ChildProcess process_;
  int err_ = -1;
};
