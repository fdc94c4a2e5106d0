#include "fx/FxConfigManager.h"

#include "engine/core/Component.h"
#include "engine/platform/Device.h"
#include "engine/core/Time.h"
#include "fx/FxBase.h"
#include "fx/FxJson.h"
#include "fx/FxSdk.h"

namespace fx {

namespace {
// One listener is shared by all managers. As a function-local static it is built on first use, so
// it can be set at any point of start-up.
std::function<void()>& UnreadableAnswerListener() {
  static std::function<void()> listener;
  return listener;
}
}  // namespace

void FxConfigManager::SetUnreadableAnswerListener(std::function<void()> listener) {
  UnreadableAnswerListener() = std::move(listener);
}

// A null host becomes an empty handle, and with that the first failed round is also the last,
// because a retry needs a live host.
FxConfigManager::FxConfigManager(engine::Component* host_, LoadConfigFinish loadConfigFinish_, InitInfo initInfo_)
    : host(host_ ? host_->handle() : engine::Handle<engine::Component>()),
      initInfo(std::move(initInfo_)),
      loadConfigFinish(std::move(loadConfigFinish_)) {}

std::string FxConfigManager::RuleRequestBody() const {
  using J = nlohmann::ordered_json;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
  // An ordered object writes its keys in the order they are assigned, so moving a line below
  // changes the bytes sent.
  J body = J::object();
  body["puid"] = initInfo.puid;
  body["idfa"] = initInfo.idfa;
  body["isVPN"] = "false";
  body["timezone"] = FxBase::GetTimeZone();
  body["channel"] = initInfo.channel;
  J deviceInfo = J::object();
  deviceInfo["country"] = engine::Device::Region();
  deviceInfo["language"] = engine::Device::Language();
  deviceInfo["brand"] = "";
  deviceInfo["model"] = engine::Device::Model();
  deviceInfo["system"] = initInfo.system;
  deviceInfo["system_ver"] = engine::Device::OperatingSystem();
  body["device_info"] = std::move(deviceInfo);
  J packageInfo = J::object();
  packageInfo["pn"] = FxSdk::PACKAGE_NAME;
  packageInfo["game_version"] = initInfo.gameVersion;
  packageInfo["game_id"] = initInfo.gameId;
  body["package_info"] = std::move(packageInfo);
  body["sdk_version"] = FxSdk::FX_SDK_VERSION;
  body["timestamp"] = std::to_string(ms);
  return FxJson::Write(body);
}

void FxConfigManager::LoadConfig() {
  std::string body = RuleRequestBody();
  FxBase::Log("ready to send {} {}", FxSdk::RUlE_URL, body);
  // Both callbacks hold a bare pointer to this manager, which therefore has to be alive when the
  // answer arrives.
  FxBase::HttpPostJson(
      host.get(), FxSdk::RUlE_URL, body, FxSdk::SECRET, [this](const std::string& text) { LoadHttpSuccess(text); },
      [this](int64_t code, const std::string& message) { LoadHttpFail(code, message); });
}

void FxConfigManager::LoadHttpSuccess(const std::string& text) {
  // A config whose code is not pass is still non-null, so it too is saved and delivered, with no
  // retry.
  if (auto config = FxConfig::Parse(text)) {
    FxBase::Log(std::string("save config to file ") + fileName);
    // The raw text is stored, not the parsed form, so the file later goes through the same parser
    // as a live answer.
    FxBase::SaveFile(fileName, text);
    Finish(std::move(config));
    return;
  }
  // Runs before the fallback, so the listener is told even when the saved copy then loads. A
  // failed request does not reach it.
  if (UnreadableAnswerListener()) UnreadableAnswerListener()();
  LoadFromFile();
}

void FxConfigManager::LoadHttpFail(int64_t code, const std::string& message) {
  FxBase::Log("load http config error{} {}", code, message);
  LoadFromFile();
}

void FxConfigManager::LoadFromFile() {
  FxBase::Log(std::string("load config from file ") + fileName);
  auto text = FxBase::LoadFile(fileName);
  if (!text) {
    FxBase::Log("load from file error");
    LoadFailAndTryAgain();
    return;
  }
  auto config = FxConfig::Parse(*text);
  if (!config) {
    FxBase::Log("parse file error");
    LoadFailAndTryAgain();
    return;
  }
  FxBase::Log("load from file success");
  Finish(std::move(config));
}

void FxConfigManager::LoadFailAndTryAgain() {
  // The count drops before the test. Starting at 3, the first two failures leave 2 and 1 and
  // schedule a wait; the third leaves 0 and finishes with null.
  --tryTimes;
  FxBase::Log("wait {} seconds and try again. try times {}", waitSeconds, tryTimes);
  if (tryTimes >= 1 && host && host->isActiveAndEnabled()) {
    host->StartCoroutine(WaitAndRun());
    return;
  }
  FxBase::Log("load config fail with try all times");
  Finish(nullptr);
}

engine::Routine FxConfigManager::WaitAndRun() {
  // Real seconds: a paused game (time scale 0) still gets its rules.
  engine::WaitForSecondsRealtime wait{static_cast<float>(waitSeconds)};
  co_await wait;
  LoadConfig();
}

void FxConfigManager::Finish(std::shared_ptr<FxConfig> config) {
  if (finished) return;
  // Set before the callback runs, so a callback that leads back here is ignored.
  finished = true;
  if (loadConfigFinish) loadConfigFinish(std::move(config));
}

}  // namespace fx
