#pragma once
// Points the cash-reward engine at its rule server: with `ruleServer` "embedded" (the default)
// a stand-in started inside the game on a free loopback port, otherwise the address of the
// setting, signed with the `signingKey` setting.
#include <cstdint>
#include <functional>
#include <string>

class RuleServerSetup {
 public:
  // Starts the embedded server when the settings ask for it; false (and logged) when it cannot.
  // The embedded server finishes starting beside the first frames; a request waits for it.
  static bool Start(const std::string& dataDir);
  static void Stop();
  static std::string BaseUrl();  // what the engine talks to; "" when nothing is set up

  // The time the embedded server keeps, Unix milliseconds; empty: the system clock. A simulation
  // gives it the game's own wall clock, so the server's dates move with the simulated ones.
  static std::function<int64_t()> serverClock;
};
