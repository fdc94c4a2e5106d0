#include "engine/platform/SaveWriter.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/platform/Files.h"

namespace engine {

namespace {
class Writer {
 public:
  ~Writer() { Stop(); }

  // Nothing for a file means: delete it.
  void Hand(const std::string& path, std::optional<std::string> bytes) {
    std::lock_guard lock(mutex_);
    const bool idle = waiting_.empty() && !busy_;
    waiting_[path] = std::move(bytes);
    if (!thread_.joinable()) {
      stopping_ = false;
      thread_ = std::thread([this] { Run(); });
    }
    if (idle) wake_.notify_one();  // otherwise the writer comes to it without being woken
  }

  bool Wait() {
    std::unique_lock lock(mutex_);
    Drain(lock);
    return !std::exchange(failed_, false);
  }

  void Stop() {
    {
      std::unique_lock lock(mutex_);
      if (!thread_.joinable()) return;
      Drain(lock);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  // Hurries the writer past its gathering pause and waits until everything handed over is written.
  void Drain(std::unique_lock<std::mutex>& lock) {
    ++hurrying_;
    wake_.notify_one();
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    --hurrying_;
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      // Saves come in bursts (a move changes the score, the gems and the kept game): gathering
      // them for a moment writes each file once with its newest bytes. Anyone waiting ends it.
      if (!busy_)
        wake_.wait_for(lock, kGather, [this] { return stopping_ || hurrying_ > 0; });
      auto job = waiting_.extract(waiting_.begin());
      busy_ = true;
      lock.unlock();
      // A failure is logged there.
      bool done = !job.mapped() || Files::WriteAtomic(job.key(), *job.mapped());
      if (!job.mapped()) Files::Remove(job.key());
      lock.lock();
      if (!done) failed_ = true;
      busy_ = !waiting_.empty();  // the rest of the gathered burst goes straight on
      if (waiting_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<std::string, std::optional<std::string>> waiting_;
  static constexpr std::chrono::milliseconds kGather{10};
  bool busy_ = false;  // writing, or between the writes of one burst
  int hurrying_ = 0;   // callers of Wait
  bool failed_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}
}  // namespace

void SaveWriter::Write(const std::string& path, std::string bytes) { TheWriter().Hand(path, std::move(bytes)); }
void SaveWriter::Remove(const std::string& path) { TheWriter().Hand(path, std::nullopt); }
bool SaveWriter::Wait() { return TheWriter().Wait(); }
void SaveWriter::Stop() { TheWriter().Stop(); }

}  // namespace engine
