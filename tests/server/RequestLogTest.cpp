// The request log when its writer falls behind: every line either reaches the sinks or is
// counted in a "lines dropped" warning that reaches them too, however long the writer stalls.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <future>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "server/RequestLog.h"

namespace {

// A sink that writes nothing until it is let go (a full disk, a stopped terminal), then keeps
// every line with its level.
class StalledSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  void LetGo() { gate.set_value(); }
  std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (!opened) opened = (released.wait(), true);
    lines.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}

 private:
  std::promise<void> gate;
  std::shared_future<void> released = gate.get_future().share();
  bool opened = false;
};

TEST(RequestLog, EveryLineIsWrittenOrCountedWhileTheWriterStalls) {
  constexpr size_t SHELVES = 2;
  // More than a shelf, the lines the pump took before it stalled and the writer's queue can hold.
  constexpr size_t WRITTEN = 3 * rules::RequestLog::MAX_SHELVED;
  auto sink = std::make_shared<StalledSink>();
  auto sinks = std::make_shared<spdlog::logger>("requests", sink);
  {
    rules::RequestLog log(sinks, SHELVES);
    for (size_t n = 0; n < WRITTEN; ++n) {
      for (size_t shelf = 0; shelf < SHELVES; ++shelf) log.Write(shelf, "request " + std::to_string(n));
    }
    log.Warn("connection limit reached");
    sink->LetGo();
  }  // writes out everything kept
  size_t requests = 0, dropped = 0, warnings = 0;
  const std::regex count("request log behind: ([0-9]+) lines dropped");
  for (const auto& [level, text] : sink->lines) {
    std::smatch match;
    if (level == spdlog::level::info && text.starts_with("request ")) {
      ++requests;
    } else if (level == spdlog::level::warn && std::regex_match(text, match, count)) {
      dropped += std::stoull(match[1].str());
    } else if (level == spdlog::level::warn && text == "connection limit reached") {
      ++warnings;
    } else {
      ADD_FAILURE() << "unexpected line: " << text;
    }
  }
  EXPECT_GT(dropped, 0u);
  EXPECT_EQ(requests + dropped + warnings, SHELVES * WRITTEN + 1);
  EXPECT_LE(warnings, 1u);
}

}  // namespace
