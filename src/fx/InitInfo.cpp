/*
 * Collects the caller's identity values and copies FxSdk::idfa once, at construction, so an
 * identifier that arrives later does not update an existing object.
 */
#include "fx/InitInfo.h"

#include "fx/FxSdk.h"

namespace fx {

InitInfo::InitInfo(std::string gameId_, std::string gameVersion_, std::string puid_, std::string channel_)
    : gameId(std::move(gameId_)),
      gameVersion(std::move(gameVersion_)),
      puid(std::move(puid_)),
      channel(std::move(channel_)),
      idfa(FxSdk::idfa),
      system("android") {}

std::string InitInfo::ToString() const {
  return gameId + " " + gameVersion + " " + puid + " " + channel + " " + idfa + " " + system;
}

}  // namespace fx
