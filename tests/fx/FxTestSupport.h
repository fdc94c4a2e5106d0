#pragma once
// Shared by the cash-reward engine's tests: an HTTP client double that records every request
// and answers when the test says so, and a fixture with a fresh data directory, a captured log
// and a host component for the engine's routines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/platform/Files.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Http.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "fx/FxBase.h"

class RecordingHttpClient : public engine::HttpClient {
 public:
  struct Exchange {
    engine::HttpRequest request;
    Callback done;
  };
  std::deque<Exchange> sent;
  // When set, answers a request inside Send (nullopt leaves it pending).
  std::function<std::optional<engine::HttpResponse>(const engine::HttpRequest&)> autoReply;

  void Send(engine::HttpRequest request, Callback done) override {
    sent.push_back({std::move(request), std::move(done)});
    if (autoReply)
      if (auto answer = autoReply(sent.back().request)) Reply(sent.size() - 1, *answer);
  }
  void Poll() override {}
  size_t InFlight() const override {
    size_t n = 0;
    for (auto& e : sent) n += e.done ? 1 : 0;
    return n;
  }
  void Reply(size_t index, engine::HttpResponse response) {
    auto done = std::move(sent.at(index).done);
    sent.at(index).done = nullptr;
    ASSERT_TRUE(done) << "request " << index << " was already answered";
    done(response);
  }
  void ReplyLast(engine::HttpResponse response) { Reply(sent.size() - 1, std::move(response)); }
  size_t CountTo(const std::string& urlEnd) const {
    size_t n = 0;
    for (auto& e : sent) n += e.request.url.ends_with(urlEnd) ? 1 : 0;
    return n;
  }
};

inline engine::HttpResponse Answer(long code, std::string body, std::string error = "") {
  return {code, std::move(body), std::move(error)};
}

class FxTest : public ::testing::Test {
 protected:
  RecordingHttpClient* http = nullptr;
  engine::Component* host = nullptr;
  std::vector<std::string> logLines;
  std::string dataDir;

  void SetUp() override {
    engine::Engine::ResetAll();
    char pattern[] = "/tmp/pipmerge-fx-XXXXXX";
    dataDir = mkdtemp(pattern);
    engine::DataDir::Set(dataDir);
    engine::Prefs::Reset();
    engine::Log::SetConsole(false);
    engine::Log::SetCaptureHook([this](engine::LogLevel, const std::string& line) { logLines.push_back(line); });
    auto client = std::make_unique<RecordingHttpClient>();
    http = client.get();
    engine::Http::SetClient(std::move(client));
    host = engine::GameObject::Create("host")->AddComponent<engine::Component>();
    fx::FxBase::SetDebug(true);
  }

  void TearDown() override {
    engine::Engine::ResetAll();
    engine::Http::SetClient(nullptr);
    engine::Log::SetCaptureHook(nullptr);
    std::filesystem::remove_all(dataDir);
  }

  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Engine::Frame(1 / 60.f);
  }
  // Runs frames until `done` holds or `seconds` of frame time have passed.
  static void RunFor(double seconds, const std::function<bool()>& done = [] { return false; }) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5) && !done(); ++i) Frames();
  }
  bool Logged(const std::string& line) const {
    for (auto& l : logLines)
      if (l == line) return true;
    return false;
  }
  bool LoggedStarting(const std::string& prefix) const {
    for (auto& l : logLines)
      if (l.starts_with(prefix)) return true;
    return false;
  }
};

// Sets the process's time zone for one test and puts the old one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};
