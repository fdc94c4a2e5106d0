#include "server/RequestLog.h"

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace rules {

namespace {
// spdlog's queue between the pump and its writer, by the event loops that fill the shelves: a
// busy server keeps 8192 lines in flight, while the game's own server (one loop, one player)
// does not make and touch megabytes of queue at every start.
constexpr size_t QUEUE_PER_LOOP = 1024, QUEUE_MAX = 8192;
constexpr auto PUMP_EVERY = std::chrono::milliseconds(20);
}  // namespace

RequestLog::RequestLog(const std::shared_ptr<spdlog::logger>& sinks, size_t count)
    : pool(std::make_shared<spdlog::details::thread_pool>(std::clamp(count * QUEUE_PER_LOOP, QUEUE_PER_LOOP, QUEUE_MAX), 1)) {
  // Only the pump logs, so it alone waits when the writer falls behind: the lines pile up on
  // the shelves, where a drop is counted, instead of giving way unseen in the writer's queue.
  logger = std::make_shared<spdlog::async_logger>(sinks->name(), sinks->sinks().begin(), sinks->sinks().end(), pool,
                                                  spdlog::async_overflow_policy::block);
  logger->set_level(sinks->level());
  for (size_t n = 0; n < count; ++n) shelves.push_back(std::make_unique<Shelf>());
  pump = std::thread([this] { Pump(); });
}

RequestLog::~RequestLog() {
  {
    std::lock_guard lock(waitMutex);
    stopping = true;
  }
  wake.notify_all();
  pump.join();
  HandOn(Clock::time_point::max());
  logger.reset();
  pool.reset();  // its worker writes out the queue before it ends
}

void RequestLog::Write(size_t shelf, std::string line) { Shelve(*shelves[shelf], std::move(line), false); }

void RequestLog::Warn(std::string line) { Shelve(warnings, std::move(line), true); }

void RequestLog::Shelve(Shelf& into, std::string line, bool warning) {
  std::lock_guard lock(into.mutex);
  if (into.lines.size() >= MAX_SHELVED) {
    ++dropped;
    return;
  }
  // Stamped under the shelf's lock: a line stamped before the pump's mark is on its shelf by
  // the time the pump takes that shelf.
  into.lines.push_back({Clock::now(), std::move(line), warning});
}

void RequestLog::Pump() {
  std::unique_lock lock(waitMutex);
  while (!wake.wait_for(lock, PUMP_EVERY, [this] { return stopping; })) {
    lock.unlock();
    HandOn(Clock::now());
    lock.lock();
  }
}

void RequestLog::HandOn(Clock::time_point mark) {
  std::vector<Entry> batch = std::move(carried);
  carried.clear();
  const auto take = [&batch](Shelf& shelf) {
    std::lock_guard lock(shelf.mutex);
    std::move(shelf.lines.begin(), shelf.lines.end(), std::back_inserter(batch));
    shelf.lines.clear();
  };
  for (auto& shelf : shelves) take(*shelf);
  take(warnings);
  std::stable_sort(batch.begin(), batch.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
  const auto later = std::find_if(batch.begin(), batch.end(), [mark](const Entry& e) { return e.at >= mark; });
  try {
    for (auto at = batch.begin(); at != later; ++at) {
      if (at->warning) {
        logger->warn("{}", at->line);
      } else {
        logger->info("{}", at->line);
      }
    }
    // Counted up to now, the lines dropped while these were written among them.
    if (const size_t lost = dropped.exchange(0)) logger->warn("request log behind: {} lines dropped", lost);
  } catch (...) {
    // A log line that cannot be written must not stop the pump.
  }
  std::move(later, batch.end(), std::back_inserter(carried));
}

}  // namespace rules
