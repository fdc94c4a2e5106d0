#pragma once

namespace economy {

// What a gift pays out.
enum class RewardType : int { Paypal = 0, Gem = 1 };

}  // namespace economy
