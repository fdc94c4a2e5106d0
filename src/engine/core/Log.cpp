/*
 * Routes log lines to spdlog sinks and to an optional capture hook, all held in one process-wide
 * state. That state is built on first use with the console alone, so lines can be written before
 * Init, which swaps in a logger that may also have a file. Write and Heard share one test of the
 * levels, so they agree on which lines the sinks take.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>

namespace engine {

namespace {
constexpr size_t LOG_FILE_BYTES = 5 * 1024 * 1024;
constexpr size_t LOG_FILES_KEPT = 3;

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> console;
  Log::Hook hook;
  bool enabled = true;
};

LogState& State() {
  static LogState s = [] {
    LogState st;
    // The console goes to stderr: stdout belongs to the automation driver's answers.
    st.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    st.logger = std::make_shared<spdlog::logger>("pipmerge", st.console);
    st.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    st.logger->set_level(spdlog::level::info);
    return st;
  }();
  return s;
}
}  // namespace

void Log::Init(const std::string& dataDir) {
  auto& s = State();
  std::vector<spdlog::sink_ptr> sinks{s.console};
  if (!dataDir.empty()) {
    // The file sink's constructor throws when it cannot open its file. The warning goes through
    // the earlier logger, still in place here, and Init carries on with the console only.
    try {
      // 5 MB a file; the three before the current one are kept.
      sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
          (std::filesystem::path(dataDir) / "pipmerge.log").string(), LOG_FILE_BYTES, LOG_FILES_KEPT));
    } catch (const std::exception& e) {
      s.logger->warn("log file unavailable: {}", e.what());
    }
  }
  // The new logger reuses the same console sink, so a level set earlier through SetConsole still
  // holds.
  s.logger = std::make_shared<spdlog::logger>("pipmerge", sinks.begin(), sinks.end());
  s.logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  // Info lines may sit in the file's buffer until a warning or error flushes them.
  s.logger->flush_on(spdlog::level::warn);
}

void Log::SetConsole(bool on) { State().console->set_level(on ? spdlog::level::trace : spdlog::level::off); }

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }

namespace {
spdlog::level::level_enum LevelOf(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: break;
  }
  return spdlog::level::err;
}

// A sink of the logger takes lines of `level`.
bool SinkTakes(const LogState& s, LogLevel level) {
  const auto lvl = LevelOf(level);
  if (!s.logger->should_log(lvl)) return false;
  // The logger's own level is not enough: with the console off and no file, an info line passes
  // the check above yet no sink takes it, so the result is false.
  for (const auto& sink : s.logger->sinks())
    if (sink->should_log(lvl)) return true;
  return false;
}
}  // namespace

bool Log::Heard(LogLevel level) {
  const auto& s = State();
  return s.hook || (s.enabled && SinkTakes(s, level));
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (s.enabled && SinkTakes(s, level)) {
    switch (level) {
      // Passed as a lone argument, the text is not parsed as a format string, so braces in it
      // print as they are.
      case LogLevel::Info: s.logger->info(text); break;
      case LogLevel::Warning: s.logger->warn(text); break;
      case LogLevel::Error: s.logger->error(text); break;
    }
  }
  if (s.hook) s.hook(level, std::string(text));
}

// An empty hook ends the capture, as Heard and Write test it first.
void Log::SetCaptureHook(Hook hook) { State().hook = std::move(hook); }

}  // namespace engine
