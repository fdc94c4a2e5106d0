#pragma once
// The game program itself (build/pipmerge --headless) as a child process: driver lines go to
// its standard input, its answers come back one line each, its standard error (the log) is kept
// in an unnamed temporary file, and it can be killed at any moment.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

class GameProcess {
 public:
  GameProcess(const std::string& dataDir, const std::vector<std::string>& flags) {
    int in[2], out[2];
    char errName[] = "/tmp/pipmerge-stderr-XXXXXX";
    err_ = mkstemp(errName);
    if (err_ < 0 || pipe(in) != 0 || pipe(out) != 0) return;
    unlink(errName);
    std::vector<std::string> args{std::string(PIPMERGE_BINARY_DIR) + "/pipmerge", "--headless", "--data-dir", dataDir};
    args.insert(args.end(), flags.begin(), flags.end());
    process_.Start(args, {.in = in[0], .out = out[1], .err = err_});
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~GameProcess() {
    CloseInput();
    process_.Kill();
    for (int fd : {out_, err_})
      if (fd >= 0) close(fd);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  void Send(const std::string& line) {
    std::string text = line + "\n";
    if (in_ >= 0 && write(in_, text.data(), text.size()) < 0) CloseInput();
  }
  // The next answer line; nothing when none comes within `timeout`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (auto end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char chunk[4096];
      ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  // Sends a line and gives its answer.
  std::string Ask(const std::string& line) {
    Send(line);
    return ReadLine().value_or("");
  }
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  void Kill() { process_.Kill(); }
  // The exit status, once the process has ended (waits up to `timeout`); -1 for a signal.
  std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(30)) { return process_.Wait(timeout); }
  bool Running() { return process_.Running(); }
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
  int in_ = -1, out_ = -1, err_ = -1;
  std::string buffer_;
};
