#pragma once
// The pictures of the reward economy: the gift box, the gem and the cash coin, composed from
// the engine's shapes.
#include <memory>

#include "engine/render/Sprite.h"

class RewardArt {
 public:
  static const std::shared_ptr<engine::Sprite>& Gift();
  static const std::shared_ptr<engine::Sprite>& Gem();
  static const std::shared_ptr<engine::Sprite>& Coin();  // a green coin; the "$" is a label on it
};
