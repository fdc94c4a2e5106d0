/*
 * Splits a task list over forked child processes and gathers their results through files in the
 * working folder. Each child plays a fixed share of the tasks and appends one JSON line per
 * finished player to its own result file, while its standard error goes to a log beside it. The
 * parent polls: it reaps children, counts finished lines for the progress bar and watches a flag
 * set by the signal handler. It parses the result files only after every child has ended well,
 * then checks the count against the tasks.
 */
#include "WorkerPool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/core/Log.h"

namespace sim {

namespace {
std::string ResultFile(const std::string& workDir, int worker) {
  return (std::filesystem::path(workDir) / ("worker-" + std::to_string(worker) + ".jsonl")).string();
}

std::string LogFile(const std::string& workDir, int worker) {
  return (std::filesystem::path(workDir) / ("worker-" + std::to_string(worker) + ".log")).string();
}

// The signal that asked the run to stop (Ctrl-C, a kill, a closed terminal): the pool then ends its
// workers and returns, so the caller removes the working folder instead of leaving it in memory.
volatile sig_atomic_t stopAsked = 0;
// SIGKILL cannot be caught, so it has no place here.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The stop signals' handling for as long as the pool runs; the previous handling comes back after.
class StopSignals {
 public:
  // The flag is cleared before the handlers go in, so a signal that arrives right after is not
  // lost. The destructor leaves the flag as it is, which lets StopSignal() still report it once
  // Run has returned.
  StopSignals() {
    stopAsked = 0;
    struct sigaction ask {};
    ask.sa_handler = [](int signal) { stopAsked = signal; };
    sigemptyset(&ask.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &ask, &previous_[i]);
  }
  ~StopSignals() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &previous_[i], nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  // A worker stops at once on a stop signal, as any program does.
  static void Default() {
    for (int signal : kStopSignals) ::signal(signal, SIG_DFL);
  }

 private:
  struct sigaction previous_[std::size(kStopSignals)] {};
};

// Runs in the child and never returns, so the child cannot fall back into the pool's fork loop. It
// takes every jobs-th task from its own number on: with 10 tasks and 3 jobs, worker 1 plays tasks
// 1, 4 and 7.
[[noreturn]] void WorkerMain(const std::vector<Task>& tasks, int worker, int jobs, const std::string& workDir) {
  // fork() copies the pool's handlers. If they stayed, the SIGTERM from Run would only set this
  // child's copy of the flag, and the parent would wait until all its players were done.
  StopSignals::Default();
  // The game and its embedded server write their lines to standard error: each worker's go to a
  // file of its own, shown only when the worker fails.
  const int log = open(LogFile(workDir, worker).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (log >= 0) dup2(log, STDERR_FILENO);
  int status = 0;
  try {
    engine::Log::Init("");
    engine::Log::SetConsole(false);
    std::ofstream out(ResultFile(workDir, worker), std::ios::trunc);
    for (size_t t = worker; t < tasks.size(); t += jobs) {
      // The flush after each player makes the line visible to the parent's progress count at once.
      out << SimPlayer::Play(*tasks[t].setup, tasks[t].index).ToJson().dump() << '\n' << std::flush;
      if (!out) throw std::runtime_error("cannot write " + ResultFile(workDir, worker));
    }
  } catch (const std::exception& e) {
    std::cerr << "worker " << worker << ": " << e.what() << "\n";
    status = 1;
  }
  // Ends without running exit handlers or static destructors, which the child inherited from the
  // parent.
  std::_Exit(status);
}

// Counts newlines, so a line still being written is not yet counted; a file that does not exist
// yet gives 0.
size_t LinesIn(const std::string& path) {
  std::ifstream in(path);
  return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

void ShowProgress(size_t done, size_t total, double hoursPerSecond) {
  const int width = 30;
  // 7 of 20 players fill 30 * 7 / 20 = 10 cells; an empty run shows a full bar.
  const int filled = total ? static_cast<int>(width * done / total) : width;
  std::fprintf(stderr, "\r[%s%s] %zu/%zu players, %.0f simulated h/s", std::string(filled, '#').c_str(),
               std::string(width - filled, '.').c_str(), done, total, hoursPerSecond);
  std::fflush(stderr);
}
}  // namespace

int WorkerPool::StopSignal() { return stopAsked; }

bool WorkerPool::Run(const std::vector<Task>& tasks, int jobs, const std::string& workDir,
                     std::vector<PlayerResult>& results, std::string& error) {
  // Never more workers than tasks, and at least one: 8 jobs for 3 tasks become 3, and an empty
  // task list still starts one worker, which plays nothing.
  jobs = std::max(1, std::min<int>(jobs, static_cast<int>(tasks.size())));
  const StopSignals stopSignals;
  std::vector<pid_t> children;
  for (int w = 0; w < jobs; ++w) {
    const pid_t pid = fork();
    if (pid < 0) {
      error = "cannot start a worker process";
      // Workers already started are still waited for below, but the run counts as failed.
      break;
    }
    if (pid == 0) WorkerMain(tasks, w, jobs, workDir);
    children.push_back(pid);
  }
  const auto start = std::chrono::steady_clock::now();
  const double hoursPerPlayer = tasks.empty() ? 0 : tasks.front().setup->hours;
  size_t running = children.size();
  bool failed = !error.empty();
  const bool interactive = isatty(STDERR_FILENO);
  while (running > 0) {
    if (stopAsked) {
      // Reaped children are 0 in the list and must be skipped: kill() with pid 0 would signal the
      // pool's whole process group.
      for (pid_t pid : children)
        if (pid > 0) kill(pid, SIGTERM);
      for (pid_t pid : children)
        if (pid > 0) waitpid(pid, nullptr, 0);
      std::fprintf(stderr, "\n");
      error = "stopped before the players were done";
      return false;
    }
    for (pid_t& pid : children) {
      int status = 0;
      if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid) continue;
      pid = 0;
      --running;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
      failed = true;
      // Children were added in worker order, so the position in the list is the worker number that
      // names its files.
      const int worker = static_cast<int>(&pid - children.data());
      std::ifstream log(LogFile(workDir, worker));
      std::vector<std::string> lines;
      for (std::string line; std::getline(log, line);) lines.push_back(line);
      std::fprintf(stderr, "\nworker %d failed; its last lines:\n", worker);
      for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i)
        std::fprintf(stderr, "  %s\n", lines[i].c_str());
    }
    size_t done = 0;
    for (int w = 0; w < jobs; ++w) done += LinesIn(ResultFile(workDir, w));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Without a terminal only the final state is printed. The rate is simulated time over real
    // time: 6 players of 50 hours in 10 seconds give 30 h/s.
    if (interactive || running == 0) ShowProgress(done, tasks.size(), seconds > 0 ? done * hoursPerPlayer / seconds : 0);
    if (running > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  std::fprintf(stderr, "\n");
  if (failed) {
    if (error.empty()) error = "a worker process failed";
    return false;
  }
  // Results arrive worker by worker, not in task order. The count below covers the whole vector,
  // so the caller must pass it in empty.
  for (int w = 0; w < jobs; ++w) {
    std::ifstream in(ResultFile(workDir, w));
    for (std::string line; std::getline(in, line);)
      results.push_back(PlayerResult::FromJson(nlohmann::json::parse(line)));
  }
  if (results.size() != tasks.size()) {
    error = "the workers returned " + std::to_string(results.size()) + " of " + std::to_string(tasks.size()) + " players";
    return false;
  }
  return true;
}

}  // namespace sim
