/*
 * Follows a rewarded video from request to end and pays for it at most once. Watch marks the
 * listener as on screen, records it in the process-wide current_ and hands it to the SDK. The
 * callbacks then move its state: a completion to Paid, a close or playback error to Over. What a
 * reward or an unplayed video does is left to Reward() and Unplayed().
 */
#include "economy/rewardStatus.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "shell/GameManager.h"

using shell::GameManager;

namespace economy {

namespace {
const engine::ResetAction reset{[] { rewardStatus::ForgetShowing(); }};
}  // namespace

void rewardStatus::ForgetShowing() { current_.reset(); }

bool rewardStatus::IsShowing() {
  auto current = current_.lock();
  // Paid still counts as showing, since the close has not come yet. A listener that no longer
  // exists counts as not showing, because current_ is weak.
  return current && (current->showing_ == Showing::OnScreen || current->showing_ == Showing::Paid);
}

bool rewardStatus::Watch(std::shared_ptr<rewardStatus> listener, const std::string& placement) {
  if (IsShowing()) {
    engine::Log::Error("a rewarded video is already on screen: no second one for {}", placement);
    return false;
  }
  // State and current_ are set before the SDK is called, so a callback fired from inside
  // ShowRewardedVideo already finds the showing on screen.
  listener->showing_ = Showing::OnScreen;
  current_ = listener;
  PublisherSdk& sdk = PublisherSdk::Instance();
  sdk.SetRewardedVideoListener(listener);
  sdk.ShowRewardedVideo(placement);
  return true;
}

bool rewardStatus::Watch(std::function<void()> action, const std::string& placement) {
  auto listener = std::make_shared<rewardStatus>();
  listener->setAction(std::move(action));
  return Watch(std::move(listener), placement);
}

void rewardStatus::Reward() {
  if (executingAction) executingAction();
}

void rewardStatus::OnRewardedVideoStarted(const std::string& placement, const AdRecord& info) {
  engine::Log::Info("show reward start {},network: {}, adUnitId: {}, placementId: {}", placement, info.networkType,
                    info.adUnitId, info.placementId);
}

void rewardStatus::OnRewardedVideoPlaybackError(const std::string& placement, int code, const std::string& message) {
  engine::Log::Info("show reward start {},err: {}, message: {}", placement, code, message);
  // Read before the state changes: an error after the payment ends the showing but is not reported
  // as unplayed. By the time Unplayed() runs the state is Over, so Watch no longer refuses a new
  // video on account of this one.
  const bool unplayed = showing_ == Showing::OnScreen;
  if (showing_ == Showing::OnScreen || showing_ == Showing::Paid) showing_ = Showing::Over;
  if (unplayed) Unplayed();
}

void rewardStatus::OnRewardedVideoClicked(const std::string&, const AdRecord&) {
  if (auto* manager = GameManager::Instance()) manager->ONSendRewardVideoClickEvent();
}

void rewardStatus::OnRewardedVideoClosed(const std::string&, const AdRecord&) {
  engine::Log::Info("video closed");
  if (showing_ != Showing::NotAsked) showing_ = Showing::Over;
}

void rewardStatus::OnRewardedVideoCompleted(const std::string& placement, const AdRecord&) {
  if (showing_ != Showing::OnScreen) {
    // A second completion, one after the close, or one for a video this listener never asked
    // for: paying it would pay a showing twice.
    engine::Log::Error("rewarded video completion for {} ignored: no showing waits for it", placement);
    return;
  }
  // Set before Reward(), so a second completion arriving while the action runs is ignored.
  showing_ = Showing::Paid;
  Reward();
  engine::Log::Info("video complete");
  if (auto* manager = GameManager::Instance()) manager->OnShowRewardedVideoEvent();
}

}  // namespace economy
