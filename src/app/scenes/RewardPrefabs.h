#pragma once
// Templates of the reward economy: the floating score text and the gift popup.

class RewardPrefabs {
 public:
  static void Register();
};
