#pragma once
// The publisher SDK of the desktop build. Initialisation always succeeds; the attribution data
// arrive shortly after the first initialisation, organic unless a media source was named; the
// player id is a random id made once and kept in the preferences; custom analytics events go
// to the engine's analytics sink.
#include <memory>
#include <optional>

#include "services/PublisherSdk.h"

class LocalPublisherSdk : public PublisherSdk, public std::enable_shared_from_this<LocalPublisherSdk> {
 public:
  static constexpr float ATTRIBUTION_DELAY_SECONDS = 0.5f;  // unscaled
  static constexpr const char* PLAYER_ID_KEY = "LOCAL_SDK_player_id";

  // An empty media source reports an organic install.
  explicit LocalPublisherSdk(std::string mediaSource = "");

  void Initialize(std::function<void()> onSuccess, std::function<void(const PublisherError&)> onFail) override;
  void SetAttributionListener(AttributionListener listener) override;
  std::string GetRegion() override;
  std::string GetPlayerId() override;
  void LogCustomEvent(const std::string& name, const PublisherStringMap& params) override;

  // The data this installation reports.
  PublisherStringMap AttributionData() const;

 private:
  void Deliver();

  std::string mediaSource_;
  bool deliveryScheduled_ = false;
  std::optional<PublisherStringMap> delivered_;
  AttributionListener listener_;
};
