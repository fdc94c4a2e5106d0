#pragma once
// The listener's request log. A network thread only formats its line and shelves it with the
// time (a lock no other network thread takes); a thread of the log's own gathers the shelves,
// puts the lines in time order and hands them on, one log call each, to spdlog's asynchronous
// logger over the sinks it was given, whose worker writes them. So a request never waits on
// the log, and the network threads never queue on one lock for it. Lines reach the sinks
// within a few tens of milliseconds. Only the shelves drop lines: when the sinks write more
// slowly than requests come, the pump waits on the writer and a shelf that reaches
// MAX_SHELVED takes no more; every line dropped is counted, and the count is written as a
// warning ("request log behind: N lines dropped") right after the lines the pump hands on next.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace spdlog {
class logger;
namespace details {
class thread_pool;
}
}  // namespace spdlog

namespace rules {

class RequestLog {
 public:
  static constexpr size_t MAX_SHELVED = 65536;  // lines per shelf waiting to be handed on

  // `sinks` lends its sinks and level; one shelf per network thread.
  RequestLog(const std::shared_ptr<spdlog::logger>& sinks, size_t shelves);
  ~RequestLog();  // hands on and writes out every line shelved so far
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // An info line, from the thread that owns the shelf.
  void Write(size_t shelf, std::string line);
  // A warning, from any thread; handed on with the next round of lines.
  void Warn(std::string line);

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    Clock::time_point at;
    std::string line;
    bool warning = false;
  };
  struct Shelf {
    std::mutex mutex;
    std::vector<Entry> lines;
  };
  void Shelve(Shelf& into, std::string line, bool warning);
  void Pump();
  // Hands on the lines shelved before `mark`, in time order; later ones wait for the next round.
  void HandOn(Clock::time_point mark);

  std::shared_ptr<spdlog::details::thread_pool> pool;
  std::shared_ptr<spdlog::logger> logger;  // asynchronous, over the given sinks; the pump's alone
  std::vector<std::unique_ptr<Shelf>> shelves;
  Shelf warnings;  // any thread's
  std::vector<Entry> carried;  // the pump's: shelved at or after the last mark
  std::atomic<size_t> dropped{0};
  std::mutex waitMutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread pump;
};

}  // namespace rules
