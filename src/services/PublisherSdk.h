#pragma once
// What the game needs of the advertising and publishing SDK: initialisation, the
// install-attribution data, the region and player id, and custom analytics events. The SDK is
// one shared object of the app; its callbacks arrive on the main thread. A desktop build runs
// on LocalPublisherSdk; a phone build installs its own.
#include <functional>
#include <map>
#include <memory>
#include <string>

using PublisherStringMap = std::map<std::string, std::string>;

// What the SDK reports when an operation fails.
struct PublisherError {
  std::string domain;
  int domainCode = 0;
  std::string domainMessage;
  int clientCode = 0;
  std::string clientMessage;
  std::string exception;

  std::string ToString() const;
};

class PublisherSdk {
 public:
  using AttributionListener = std::function<void(const PublisherStringMap& data)>;

  virtual ~PublisherSdk() = default;

  // May be called more than once; the outcome arrives through one of the two callbacks.
  virtual void Initialize(std::function<void()> onSuccess, std::function<void(const PublisherError&)> onFail) = 0;
  // Called at once when the data are already there, else when they arrive. One listener at a
  // time: setting one replaces the previous.
  virtual void SetAttributionListener(AttributionListener listener) = 0;
  virtual std::string GetRegion() = 0;    // two-letter region code
  virtual std::string GetPlayerId() = 0;  // the same for every run on this installation
  virtual void LogCustomEvent(const std::string& name, const PublisherStringMap& params) = 0;

  // The installed SDK; a local one (organic attribution) when none was installed.
  static PublisherSdk& Instance();
  // Replaces the shared SDK (nullptr: the next Instance() makes a fresh local one).
  static void Install(std::shared_ptr<PublisherSdk> sdk);
};
