/*
 * Passes a watched video on to the gift popup, if one exists.
 */
#include "economy/RewardListener.h"

#include "economy/PopupGiftReward.h"

void RewardListener::Reward() {
  if (PopupGiftReward* popup = PopupGiftReward::_Instance.get()) popup->OnSuccess();
}
