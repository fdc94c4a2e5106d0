#pragma once
// An HTTP server on a free loopback port, run on a thread of its own for the length of a test.
// Routes are added before Start; "/hold" answers only when the server stops, for time-outs.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  httplib::Server server;

  LoopbackServer() {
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
