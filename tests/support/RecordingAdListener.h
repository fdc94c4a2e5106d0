#pragma once
// A publisher SDK listener of both advert kinds that writes down every callback it hears, one
// short line each ("started wheel", "error wheel 4", ...), in order.
#include <string>
#include <vector>

#include "services/PublisherSdk.h"

class RecordingAdListener : public RewardedVideoListener, public InterstitialListener {
 public:
  std::vector<std::string> heard;

  void OnRewardedVideoStarted(const std::string& p, const AdRecord&) override { heard.push_back("started " + p); }
  void OnRewardedVideoPlaybackError(const std::string& p, int code, const std::string&) override {
    heard.push_back("error " + p + " " + std::to_string(code));
  }
  void OnRewardedVideoClicked(const std::string& p, const AdRecord&) override { heard.push_back("clicked " + p); }
  void OnRewardedVideoClosed(const std::string& p, const AdRecord&) override { heard.push_back("closed " + p); }
  void OnRewardedVideoCompleted(const std::string& p, const AdRecord&) override { heard.push_back("completed " + p); }
  void OnInterstitialShown(const std::string& p, const AdRecord&) override { heard.push_back("shown " + p); }
  void OnInterstitialClicked(const std::string& p, const AdRecord&) override { heard.push_back("clicked " + p); }
  void OnInterstitialDismissed(const std::string& p, const AdRecord&) override { heard.push_back("dismissed " + p); }
};
