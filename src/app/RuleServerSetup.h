#pragma once
// Points the cash-reward engine at its rule server: with `ruleServer` "embedded" (the default)
// a stand-in started inside the game on a free loopback port, otherwise the address of the
// setting, signed with the `signingKey` setting.
#include <string>

class RuleServerSetup {
 public:
  // Starts the embedded server when the settings ask for it; false (and logged) when it cannot.
  static bool Start(const std::string& dataDir);
  static void Stop();
  static std::string BaseUrl();  // what the engine talks to; "" when nothing is set up
};
