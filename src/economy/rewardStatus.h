#pragma once
// A rewarded-video listener that runs an action when the video has been watched to the end
// (the cash-out cells and the power-up popup hand it to the SDK; the gift popup's
// RewardListener is one too). It pays at most once per showing, whatever order the SDK's
// callbacks come in: a completion counts only while its showing is on screen, and only once.
#include <functional>
#include <memory>
#include <string>

#include "services/PublisherSdk.h"

namespace economy {

class rewardStatus : public RewardedVideoListener {
 public:
  std::function<void()> executingAction;

  void setAction(std::function<void()> action) { executingAction = std::move(action); }

  // Makes `listener` the SDK's rewarded-video listener and asks for a video of `placement`.
  // Refused (false, logged) while another showing is still on screen: its listener would be
  // replaced and its reward paid to the wrong screen.
  static bool Watch(std::shared_ptr<rewardStatus> listener, const std::string& placement);
  static bool Watch(std::function<void()> action, const std::string& placement);
  // A showing asked for and neither closed nor failed yet.
  static bool IsShowing();
  static void ForgetShowing();  // the process-wide reset

  void OnRewardedVideoStarted(const std::string& placement, const AdRecord& info) override;
  void OnRewardedVideoPlaybackError(const std::string& placement, int code, const std::string& message) override;
  void OnRewardedVideoClicked(const std::string& placement, const AdRecord& info) override;
  void OnRewardedVideoClosed(const std::string& placement, const AdRecord& info) override;
  void OnRewardedVideoCompleted(const std::string& placement, const AdRecord& info) override;

 protected:
  // What a watched video gives.
  virtual void Reward();
  // What a video asked for and never played does (nothing: the screen that asked stays as it
  // was, so the player can ask again).
  virtual void Unplayed() {}

 private:
  enum class Showing { NotAsked, OnScreen, Paid, Over };
  Showing showing_ = Showing::NotAsked;
  static inline std::weak_ptr<rewardStatus> current_;
};

}  // namespace economy
