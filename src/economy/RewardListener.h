#pragma once
// The gift popup's rewarded-video listener: a fully watched video collects the open gift.
#include "economy/rewardStatus.h"

class RewardListener : public rewardStatus {
 protected:
  void Reward() override;
};
