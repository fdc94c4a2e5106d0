#pragma once
// What a gift pays out.
enum class RewardType : int { Paypal = 0, Gem = 1 };
