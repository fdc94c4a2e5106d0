#include "server/RequestLog.h"

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace rules {

namespace {
constexpr size_t QUEUE = 8192;  // spdlog's queue between the pump and its writer
constexpr auto PUMP_EVERY = std::chrono::milliseconds(20);
}  // namespace

RequestLog::RequestLog(const std::shared_ptr<spdlog::logger>& sinks, size_t count)
    : pool(std::make_shared<spdlog::details::thread_pool>(QUEUE, 1)) {
  // Overrun: when the writer falls behind, the oldest queued lines give way; nothing waits.
  logger = std::make_shared<spdlog::async_logger>(sinks->name(), sinks->sinks().begin(), sinks->sinks().end(), pool,
                                                  spdlog::async_overflow_policy::overrun_oldest);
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

void RequestLog::Write(size_t shelf, std::string line) {
  Shelf& into = *shelves[shelf];
  std::lock_guard lock(into.mutex);
  if (into.lines.size() >= MAX_SHELVED) {
    ++dropped;
    return;
  }
  // Stamped under the shelf's lock: a line stamped before the pump's mark is on its shelf by
  // the time the pump takes that shelf.
  into.lines.push_back({Clock::now(), std::move(line)});
}

void RequestLog::Warn(const std::string& line) {
  try {
    logger->warn("{}", line);
  } catch (...) {
    // A log line that cannot be written must not take its caller with it.
  }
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
  for (auto& shelf : shelves) {
    std::lock_guard lock(shelf->mutex);
    std::move(shelf->lines.begin(), shelf->lines.end(), std::back_inserter(batch));
    shelf->lines.clear();
  }
  std::stable_sort(batch.begin(), batch.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
  const auto later = std::find_if(batch.begin(), batch.end(), [mark](const Entry& e) { return e.at >= mark; });
  try {
    for (auto at = batch.begin(); at != later; ++at) logger->info("{}", at->line);
  } catch (...) {
  }
  std::move(later, batch.end(), std::back_inserter(carried));
  if (const size_t lost = dropped.exchange(0)) Warn("request log behind: " + std::to_string(lost) + " lines dropped");
}

}  // namespace rules
