/*
 * Passes a paid video on to the gift popup, if one still exists, and an unplayed one to the ad
 * manager's notice.
 */
#include "economy/RewardListener.h"

#include "economy/PopupGiftReward.h"
#include "shell/AdManager.h"

using shell::AdManager;

namespace economy {

void RewardListener::Reward() {
  if (PopupGiftReward* popup = PopupGiftReward::_Instance.get()) popup->OnSuccess();
}

void RewardListener::Unplayed() { AdManager::TellNoVideo(); }

}  // namespace economy
