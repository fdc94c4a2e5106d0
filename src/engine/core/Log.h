#pragma once
// The game's log: console and a file in the data directory, levels info, warning and error.
// Tests listen to the lines through a capture hook.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  // Adds the file "pipmerge.log" in `dataDir` beside the console (empty: console only).
  static void Init(const std::string& dataDir);
  static void SetConsole(bool on);
  // Log output on or off (the console and the file; the capture hook hears every line). On at start.
  static void SetEnabled(bool on);
  static bool Enabled();
  static void Write(LogLevel level, std::string_view text);
  // Whether a line of `level` goes anywhere (the capture hook, or a sink that takes the level
  // while output is on): a line nothing would take is neither formatted nor stamped.
  static bool Heard(LogLevel level);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    if (Heard(LogLevel::Info)) Info(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    if (Heard(LogLevel::Warning)) Warning(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    if (Heard(LogLevel::Error)) Error(fmt::format(f, std::forward<A>(a)...));
  }

  using Hook = std::function<void(LogLevel, const std::string&)>;
  static void SetCaptureHook(Hook hook);
};

}  // namespace engine
