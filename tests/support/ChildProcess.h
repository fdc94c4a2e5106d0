#pragma once
// A program run as a child of a test or a benchmark. It is started with posix_spawn, which is
// sound in a process that already runs threads (fork followed by setenv or an allocation is
// not); its standard streams go where the caller says, it keeps none of the caller's other
// descriptors, and it is killed with the object if it still runs.
//
//   ChildProcess server;
//   server.Start({"pipmerge-rules", "--port", "0"}, {.out = ChildProcess::PIPE}, {"PIPMERGE_SIGNING_KEY=k"});
//   std::optional<std::string> line = server.ReadLine();   // what it printed first
//   server.Stop();                                         // SIGTERM, and its exit status
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ChildProcess {
 public:
  static constexpr int NUL = -1;      // /dev/null
  static constexpr int INHERIT = -2;  // the caller's own stream
  static constexpr int PIPE = -3;     // a pipe: written through Input(), read through Output()
  // The child's standard input, output and error: NUL, INHERIT, PIPE (output and error piped
  // both share one pipe) or a descriptor of the caller's, such as an open file.
  struct Streams {
    int in = NUL, out = NUL, err = NUL;
  };

  ChildProcess() = default;
  ~ChildProcess() {
    CloseInput();
    CloseOutput();
    Kill();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Runs `argv` (argv[0] looked up on PATH unless it names a path) with the NAME=value entries
  // of `environment` in place of the caller's of the same names. False when it cannot run, or
  // while the program it ran before still runs.
  bool Start(std::vector<std::string> argv, Streams streams, const std::vector<std::string>& environment = {}) {
    if (Running() || argv.empty()) return false;
    CloseInput();
    CloseOutput();
    buffer_.clear();
    std::vector<char*> args;
    for (std::string& word : argv) args.push_back(word.data());
    args.push_back(nullptr);
    std::vector<std::string> entries = environment;
    for (char** e = environ; *e; ++e) {
      const std::string entry(*e);
      if (!Overrides(environment, entry)) entries.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (streams.in == PIPE && ::pipe2(in, O_CLOEXEC) != 0) return false;
    if ((streams.out == PIPE || streams.err == PIPE) && ::pipe2(out, O_CLOEXEC) != 0) {
      for (int fd : in) Close(fd);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int fds[] = {streams.in == PIPE ? in[0] : streams.in, streams.out == PIPE ? out[1] : streams.out,
                       streams.err == PIPE ? out[1] : streams.err};
    for (int target = 0; target < 3; ++target) {
      if (fds[target] == NUL)
        posix_spawn_file_actions_addopen(&actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY, 0);
      else if (fds[target] != INHERIT)
        posix_spawn_file_actions_adddup2(&actions, fds[target], target);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const int spawned = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Close(in[0]);
    Close(out[1]);
    input_ = in[1];
    output_ = out[0];
    status_.reset();
    if (spawned != 0) {
      pid_ = -1;
      CloseInput();
      CloseOutput();
    }
    return pid_ > 0;
  }

  // The caller's ends of the pipes, -1 where there is none.
  int Input() const { return input_; }
  int Output() const { return output_; }
  void CloseInput() { Close(input_); }
  void CloseOutput() { Close(output_); }

  // The next line it printed on its piped output, without its end; nothing at the end of the
  // stream or when none comes within `timeout`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{output_, POLLIN, 0};
      if (output_ < 0 || left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t n = ::read(output_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  // Its exit status once it has ended (-1 when a signal ended it); nothing while it still runs
  // after `timeout`, or when it never started.
  std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0 && !status_) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      } else if (std::chrono::steady_clock::now() >= deadline) {
        return std::nullopt;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    return status_;
  }

  // Waits for it to end however long that takes (a benchmark that times the end, or wants
  // `usage`: the resources it used), and gives its exit status as Wait does; -1 when it never ran.
  int Reap(rusage* usage = nullptr) {
    if (pid_ > 0 && !status_) {
      int raw = 0;
      status_ = ::wait4(pid_, &raw, 0, usage) == pid_ && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return status_.value_or(-1);
  }

  // Sends it `signal`, if it still runs.
  void Signal(int signal) {
    if (Running()) ::kill(pid_, signal);
  }
  // Sends `signal` (SIGTERM asks it to end) and waits for it as Wait does.
  std::optional<int> Stop(int signal = SIGTERM, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    Signal(signal);
    return Wait(timeout);
  }

  // Ends it at once, if it still runs.
  void Kill() {
    if (!Running()) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    status_ = -1;
  }

  bool Running() { return pid_ > 0 && !Wait(std::chrono::milliseconds(0)); }
  pid_t Pid() const { return pid_; }

 private:
  // Whether `entry` of the caller's environment names a variable that `environment` sets.
  static bool Overrides(const std::vector<std::string>& environment, const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const std::string& set : environment)
      if (set.compare(0, name.size(), name) == 0) return true;
    return false;
  }
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
  int input_ = -1, output_ = -1;
  std::string buffer_;
};
