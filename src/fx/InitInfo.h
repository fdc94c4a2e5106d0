#pragma once
// Who is asking for rules: the game, its version, the player, the install channel, and the
// device's advertising identifier and system.
#include <string>

namespace fx {

struct InitInfo {
  std::string gameId;
  std::string gameVersion;
  std::string puid;
  std::string channel;
  std::string idfa;
  std::string system;

  InitInfo() = default;
  // Takes the advertising identifier the facade holds now ("" until the device has answered).
  InitInfo(std::string gameId, std::string gameVersion, std::string puid, std::string channel);
  std::string ToString() const;
};

}  // namespace fx
