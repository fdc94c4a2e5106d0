#pragma once
// A program run as a child of a test or a benchmark. It is started with posix_spawn, which is
// sound in a process that already runs threads (fork followed by setenv or an allocation is
// not); its standard streams go where the caller says, it keeps none of the caller's other
// descriptors but the one it is handed, and it is killed with the object if it still runs.
//
//   int out[2];
//   pipe(out);
//   ChildProcess server;
//   server.Start({"pipmerge-rules", "--port", "0"}, {.out = out[1]}, {"PIPMERGE_SIGNING_KEY=k"});
//   close(out[1]);   // ... read out[0] ...
//   server.Stop();   // SIGTERM, and its exit status
#include <fcntl.h>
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
  // The child's standard input, output and error: NUL, INHERIT or a descriptor of the caller's
  // (a pipe's end, an open file). `kept`, when given, is the child's descriptor 3.
  struct Streams {
    int in = NUL, out = NUL, err = NUL;
    int kept = -1;
  };

  ChildProcess() = default;
  ~ChildProcess() { Kill(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Runs `argv` (argv[0] looked up on PATH unless it names a path) with the NAME=value entries
  // of `environment` in place of the caller's of the same names. False when it cannot run, or
  // while the program it ran before still runs.
  bool Start(std::vector<std::string> argv, Streams streams, const std::vector<std::string>& environment = {}) {
    if (Running() || argv.empty()) return false;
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int fds[] = {streams.in, streams.out, streams.err};
    for (int target = 0; target < 3; ++target) {
      if (fds[target] == NUL)
        posix_spawn_file_actions_addopen(&actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY, 0);
      else if (fds[target] != INHERIT)
        posix_spawn_file_actions_adddup2(&actions, fds[target], target);
    }
    if (streams.kept >= 0) posix_spawn_file_actions_adddup2(&actions, streams.kept, 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, streams.kept >= 0 ? 4 : 3);
    const int spawned = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) pid_ = -1;
    status_.reset();
    return pid_ > 0;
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

  pid_t pid_ = -1;
  std::optional<int> status_;
};
