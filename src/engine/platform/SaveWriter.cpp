#include "engine/platform/SaveWriter.h"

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
    waiting_[path] = std::move(bytes);
    if (!thread_.joinable()) {
      stopping_ = false;
      thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
  }

  bool Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    return !std::exchange(failed_, false);
  }

  void Stop() {
    {
      std::unique_lock lock(mutex_);
      if (!thread_.joinable()) return;
      idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      auto job = waiting_.extract(waiting_.begin());
      busy_ = true;
      lock.unlock();
      // A failure is logged there.
      bool done = !job.mapped() || Files::WriteAtomic(job.key(), *job.mapped());
      if (!job.mapped()) Files::Remove(job.key());
      lock.lock();
      if (!done) failed_ = true;
      busy_ = false;
      if (waiting_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<std::string, std::optional<std::string>> waiting_;
  bool busy_ = false;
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
