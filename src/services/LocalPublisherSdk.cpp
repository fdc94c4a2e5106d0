#include "services/LocalPublisherSdk.h"

#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/core/RandomId.h"
#include "engine/core/Tween.h"

LocalPublisherSdk::LocalPublisherSdk(std::string mediaSource) : mediaSource_(std::move(mediaSource)) {}

void LocalPublisherSdk::Initialize(std::function<void()> onSuccess, std::function<void(const PublisherError&)>) {
  if (!deliveryScheduled_) {
    deliveryScheduled_ = true;
    // A weak hold: an SDK replaced before the delay is over delivers nothing.
    std::weak_ptr<LocalPublisherSdk> self = weak_from_this();
    engine::Tweens::DelayedCall(ATTRIBUTION_DELAY_SECONDS, [self] {
      if (auto sdk = self.lock()) sdk->Deliver();
    }).SetIgnoreTimeScale();
  }
  if (onSuccess) onSuccess();
}

PublisherStringMap LocalPublisherSdk::AttributionData() const {
  if (mediaSource_.empty()) return {{"af_status", "Organic"}};
  return {{"af_status", "Non-organic"}, {"media_source", mediaSource_}};
}

void LocalPublisherSdk::Deliver() {
  delivered_ = AttributionData();
  if (listener_) listener_(*delivered_);
}

void LocalPublisherSdk::SetAttributionListener(AttributionListener listener) {
  listener_ = std::move(listener);
  if (listener_ && delivered_) listener_(*delivered_);
}

std::string LocalPublisherSdk::GetRegion() { return engine::Device::Region(); }

std::string LocalPublisherSdk::GetPlayerId() {
  std::string id = engine::Prefs::GetString(PLAYER_ID_KEY);
  if (id.empty()) {
    id = engine::NewRandomId();
    engine::Prefs::SetString(PLAYER_ID_KEY, id);
    engine::Prefs::Save();  // the engine's user id must not change after a crash
  }
  return id;
}

void LocalPublisherSdk::LogCustomEvent(const std::string& name, const PublisherStringMap& params) {
  engine::Analytics::Event(name, params);
}
