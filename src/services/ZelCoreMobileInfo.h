#pragma once
// The in-house core configuration: whether the log is on, and the app's addresses.
#include <optional>
#include <string>

#include "services/ZelConfigAppInfo.h"

class ZelCoreMobileInfo {
 public:
  bool IsEnableLog() const { return _isEnableLog; }
  void IsEnableLog(bool value) { _isEnableLog = value; }
  const ZelConfigAppInfo& ConfigAppInfo() const { return _configAppInfo; }
  ZelConfigAppInfo& ConfigAppInfo() { return _configAppInfo; }

  // The configuration in a JSON text, members matched without regard to case; members that are
  // missing or of another type keep a new object's values. Nothing when the text is not a JSON
  // object (`fault` then says why).
  static std::optional<ZelCoreMobileInfo> FromJson(const std::string& text, std::string& fault);

  bool operator==(const ZelCoreMobileInfo&) const = default;

 private:
  bool _isEnableLog = false;
  ZelConfigAppInfo _configAppInfo;
};
