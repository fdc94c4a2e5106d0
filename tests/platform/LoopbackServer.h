#pragma once
// An HTTP server on a free loopback port, run on a thread of its own for the length of a test.
// Routes are added before Start; "/hold" answers only when the server stops, for time-outs.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  httplib::Server server;

  LoopbackServer() {
    // One request per connection: a client that outlives the server holds no idle connection
    // open, which would keep stop() waiting for the keep-alive time-out.
    server.set_keep_alive_max_count(1);
    server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
      res.set_content("late", "text/plain");
    });
  }

  void Start() {
    port_ = server.bind_to_any_port("127.0.0.1");
    // The socket already listens, so requests queue even before the accept loop runs.
    thread_ = std::thread([this] { server.listen_after_bind(); });
    // stop() only takes effect on a running loop, so the destructor needs it running.
    while (!server.is_running()) std::this_thread::yield();
  }

  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
};

// Runs `step` (a poll or a frame) until `done`, or gives up after a bound that only keeps a
// broken client from hanging the suite. Answers `done()`.
inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& step) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < giveUp) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}
