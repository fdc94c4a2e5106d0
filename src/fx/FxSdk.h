#pragma once
// The cash-reward engine's single entry point: its settings and the addresses of the rule
// server's three requests.
#include <string>

class FxSdk {
 public:
  static constexpr const char* FX_SDK_VERSION = "noui-v2.0.5";
  static std::string RUlE_URL;
  static std::string CASH_URL;
  static std::string TIME_UTL;
  static std::string SECRET;
  static std::string idfa;  // the device's advertising identifier, "" until it has answered

  // The rule server's base address (scheme and host) and the key that signs every POST.
  static void SetServer(const std::string& baseAddress, const std::string& signingKey);
};
