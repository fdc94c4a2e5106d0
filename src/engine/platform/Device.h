#pragma once
// Facts about the device the game reports to its servers and uses for layout: model, screen
// size, system language (as a language name such as "English"), two-letter region, operating
// system description and the advertising identifier. Tests and the driver pin them with
// SetFacts.
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct DeviceFacts {
  std::string model;
  std::string language;         // "English", "German", "ChineseSimplified", ... or "Unknown"
  std::string region;           // "US", "DE", ...
  std::string operatingSystem;  // for example "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)"
};

class Device {
 public:
  static const std::string& Model();
  static const std::string& Language();
  static const std::string& Region();
  static const std::string& OperatingSystem();
  static int ScreenWidth();   // device pixels of the game's output
  static int ScreenHeight();
  // A random id made once per data directory and kept in the preferences.
  static std::string AdvertisingId();

  static void SetFacts(std::optional<DeviceFacts> facts);  // nullopt: the real ones again
  static void Reset();

  // Locale text ("de_AT.UTF-8", "pt-BR", "C") to a language name and a region code.
  static std::string LanguageNameFromLocale(const std::string& locale);
  static std::string RegionFromLocale(const std::string& locale);
};

// Whether the device reports a network connection: the platform's own answer where it has one
// (the browser's), else a desktop is taken to be online; the driver and tests switch it.
class Network {
 public:
  static bool IsReachable();
  static void SetReachable(std::optional<bool> reachable);  // nullopt: back to the real answer
  // The platform's answer (installed by its backend).
  static void UseProbe(std::function<bool()> probe);
  static void Reset() { SetReachable(std::nullopt); }
};

}  // namespace engine
