#pragma once
// The gift popup's rewarded-video listener: a fully watched video collects the open gift; a
// video that cannot play leaves the gift offered and says so, so COLLECT can be tried again.
#include "economy/rewardStatus.h"

namespace economy {

class RewardListener : public rewardStatus {
 protected:
  void Reward() override;
  void Unplayed() override;
};

}  // namespace economy
