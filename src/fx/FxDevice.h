#pragma once
// What the engine reports about the device in its rule requests and reviews. The desktop
// answers read the host system; a phone backend, or a test, installs its own with SetProvider.
#include <functional>
#include <string>

struct FxDeviceFacts {
  std::string country;        // two-letter region code
  std::string language;       // system language name, e.g. "English"
  std::string model;
  std::string osDescription;
  std::string packageName;    // the application identifier
  std::string advertisingId;  // "" when the device has none
};

class FxDevice {
 public:
  static constexpr const char* PACKAGE_NAME = "com.pipmerge.game";
  static FxDeviceFacts Facts();
  static void SetProvider(std::function<FxDeviceFacts()> provider);  // nullptr: the host's facts
  static FxDeviceFacts HostFacts();
};
