/*
 * Holds the reward engine's process-wide state and routes the static calls to the one live
 * component. Awake claims `instance` and OnEnable creates the counters' manager; Init then moves
 * fxStatus from NOT_INIT to INITING, and LoadConfigFinish settles it at FX_OPEN or FX_CLOSE.
 * Operations that go through Open are dropped or give a failing or empty answer outside FX_OPEN,
 * while setting a counter, uploading a log and asking the server time do not depend on that
 * status.
 */
#include "fx/FxSdk.h"

#include "engine/core/ProcessReset.h"
#include "engine/platform/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "fx/FxCallbackManager.h"
#include "fx/FxConfigManager.h"
#include "fx/FxFields.h"

namespace fx {

std::string FxSdk::RUlE_URL;
std::string FxSdk::CASH_URL;
std::string FxSdk::TIME_UTL;
std::string FxSdk::SECRET;
std::string FxSdk::idfa;
engine::Handle<FxSdk> FxSdk::instance;
FxStatus FxSdk::fxStatus = FxStatus::NOT_INIT;

namespace {
// These stay below the definitions above because static objects in one source file are initialised
// in order, so each variable is ready before its reset refers to it.
const engine::ResetsWithProcess urlReset{FxSdk::RUlE_URL, "FxSdk::RUlE_URL"};
const engine::ResetsWithProcess cashUrlReset{FxSdk::CASH_URL, "FxSdk::CASH_URL"};
const engine::ResetsWithProcess timeUrlReset{FxSdk::TIME_UTL, "FxSdk::TIME_UTL"};
const engine::ResetsWithProcess secretReset{FxSdk::SECRET, "FxSdk::SECRET"};
const engine::ResetsWithProcess idfaReset{FxSdk::idfa, "FxSdk::idfa"};
const engine::ResetsWithProcess instanceReset{FxSdk::instance, "FxSdk::instance"};
const engine::ResetsWithProcess statusReset{FxSdk::fxStatus, "FxSdk::fxStatus"};
}  // namespace

const char* ToString(FxStatus status) {
  switch (status) {
    case FxStatus::NOT_INIT: return "NOT_INIT";
    case FxStatus::INITING: return "INITING";
    case FxStatus::FX_OPEN: return "FX_OPEN";
    case FxStatus::FX_CLOSE: return "FX_CLOSE";
  }
  // Reached only by a value outside the enum, such as a cast integer. Without a default case the
  // compiler can still warn about an enumerator the switch lacks.
  return "NOT_INIT";
}

// All trailing slashes are removed because each path brings its own leading one.
void FxSdk::SetServer(const std::string& baseAddress, const std::string& signingKey) {
  std::string base = baseAddress;
  while (base.ends_with('/')) base.pop_back();
  RUlE_URL = base + "/v2/rule/get";
  CASH_URL = base + "/v2/cash/review";
  TIME_UTL = base + "/timestamp";
  SECRET = signingKey;
}

std::optional<int64_t> FxSdk::ReadServerTime(const std::string& text) {
  // The `false` makes malformed JSON a discarded value instead of an exception; whatever Integer
  // throws below becomes nullopt, so callers have one kind of failure to handle.
  auto answer = nlohmann::json::parse(text, nullptr, false);
  try {
    return FxFields::Integer(answer, "timestamp");
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

FxSdk::FxSdk(bool debug_) : debug(debug_) {}
// Defined here and not in the header, where FxCallbackManager and FxConfigManager are only
// declared: the unique_ptr members need the complete types to delete them.
FxSdk::~FxSdk() = default;

void FxSdk::Awake() {
  if (instance && instance.get() != this) {
    FxBase::Log("fx:object exists!");
    // Tells OnEnable to do nothing for this second component, which leaves `instance` with the
    // first one.
    duplicate = true;
    engine::GameObject::Destroy(gameObject());
    return;
  }
  gameObject()->DontDestroyOnLoad();
  instance = handleAs<FxSdk>();
  FxBase::SetDebug(debug);
}

// A non-null achievementManager also marks that the first enable has happened, so enabling the
// component again neither repeats the identifier request nor replaces the manager.
void FxSdk::OnEnable() {
  // Routines need a live component, so the device and the server are asked once enabled,
  // which follows creation at once.
  if (duplicate || achievementManager) return;
  StartCoroutine(AskAdvertisingId());
  achievementManager = std::make_unique<FxAchievementManager>(this);
}

engine::Routine FxSdk::AskAdvertisingId() {
  engine::NextFrame answerLater;
  // The identifier is set after this wait, so code running earlier still reads idfa as "".
  co_await answerLater;
  SetAndroidIdfa(engine::Device::AdvertisingId(), true, "");
}

void FxSdk::SetAndroidIdfa(const std::string& advertisingId, bool, const std::string&) { idfa = advertisingId; }

FxSdk* FxSdk::Open() { return fxStatus == FxStatus::FX_OPEN ? instance.get() : nullptr; }

void FxSdk::Init(const InitInfo& initInfo, OpenFxSuccess success, OpenFxFail fail) {
  FxSdk* sdk = instance.get();
  if (!sdk) {
    engine::Log::Error("fx: the engine was started without its FxSdk component");
    if (fail) fail("fxsdk object does not exist");
    return;
  }
  sdk->openFxSuccess = std::move(success);
  sdk->openFxFail = std::move(fail);
  sdk->InnerInit(initInfo);
}

void FxSdk::InnerInit(const InitInfo& info) {
  // Loading starts once: a later call returns here, also after FX_CLOSE, since no method in this
  // class goes back to NOT_INIT.
  if (fxStatus != FxStatus::NOT_INIT) return;
  initInfo = info;
  FxBase::Log("fx:init the sdk object!");
  // Set before the load starts, so that a config delivered during Init() ends in its final status
  // and is not overwritten by INITING.
  fxStatus = FxStatus::INITING;
  configManager = std::make_unique<FxConfigManager>(
      this, [this](std::shared_ptr<FxConfig> config) { LoadConfigFinish(std::move(config)); }, initInfo);
  configManager->Init();
}

void FxSdk::LoadConfigFinish(std::shared_ptr<FxConfig> config) {
  if (!config) {
    fxStatus = FxStatus::FX_CLOSE;
    if (openFxFail) openFxFail("did not get the rule config");
    return;
  }
  // Kept before the check, so GetFxConfig can return a refused config too.
  fxConfig = config;
  // Logged for accepted and refused configs alike, with is_open "1" or "0"; a load that gave no
  // config has already returned.
  UploadLog("fx_open", {{"is_open", config->IsOK() ? "1" : "0"}});
  if (!config->IsOK()) {
    fxStatus = FxStatus::FX_CLOSE;
    // Code 1001 changes only the message; the status is FX_CLOSE for every refusal.
    if (openFxFail) openFxFail(static_cast<int64_t>(config->code) == 1001 ? "have no the currency" : "did not pass the rule");
    return;
  }
  // Must come before FX_OPEN: CollectCash and SendReview use fxCallbackManager without a null
  // check as soon as Open returns the component.
  OpenFx();
  fxStatus = FxStatus::FX_OPEN;
  UploadLog("fx_status", {{"archieves", FxJson::Write(FxJson::FromMap(FxAchievementManager::GetAllAchievement()))}});
  if (openFxSuccess) openFxSuccess(config);
}

void FxSdk::OpenFx() { fxCallbackManager = std::make_unique<FxCallbackManager>(this); }

void FxSdk::SetCollectLogDelegate(CollectLog collectLog) {
  if (FxSdk* sdk = instance.get()) sdk->collectLog = std::move(collectLog);
}

InitInfo FxSdk::GetInitInfo() { return instance ? instance->initInfo : InitInfo(); }
std::shared_ptr<FxConfig> FxSdk::GetFxConfig() { return instance ? instance->fxConfig : nullptr; }
FxAchievementManager* FxSdk::GetAchievementManager() {
  return instance ? instance->achievementManager.get() : nullptr;
}

CanShowResult FxSdk::ShowCollectWithEvent(const std::string& name, const std::string& currency) {
  FxSdk* sdk = Open();
  if (!sdk || !sdk->fxConfig) return CanShowResult::Fail("fxsdk is not init");
  FxRule* rule = sdk->fxConfig->GetRule(currency);
  if (!rule || !rule->fxPopManager) return CanShowResult::Fail("Currency is not exists");
  return rule->fxPopManager->CanShow(name);
}

void FxSdk::CollectCash(int32_t value, const std::string& currency, CashType cashType) {
  if (FxSdk* sdk = Open()) sdk->fxCallbackManager->CollectCash(value, currency, cashType);
}

void FxSdk::SendReview(const std::string& email, const std::string& account, const FxItem& item,
                       const std::string& currency, FxBase::SuccessDelegate uiSuccess, FxBase::FailDelegate uiFail) {
  if (FxSdk* sdk = Open())
    sdk->fxCallbackManager->SendReview(email, account, item, currency, std::move(uiSuccess), std::move(uiFail));
}

// Setting needs only the achievement manager and so works before the engine opens, whereas
// AchievementAddValue drops its amount unless the status is FX_OPEN.
void FxSdk::AchievementSetValue(const std::string& name, int intValue) {
  if (auto* m = GetAchievementManager()) m->SetAchievement(name, static_cast<float>(intValue));
}

void FxSdk::AchievementSetValue(const std::string& name, float value, const std::string& currency) {
  if (auto* m = GetAchievementManager()) m->SetAchievement(name, value, currency);
}

void FxSdk::AchievementAddValue(const std::string& name, int intValue) {
  if (FxSdk* sdk = Open()) sdk->achievementManager->AddAchievement(name, intValue);
}

void FxSdk::AchievementAddValue(const std::string& name, int intValue, const std::string& currency) {
  if (FxSdk* sdk = Open()) sdk->achievementManager->AddAchievement(name, static_cast<float>(intValue), currency);
}

// 0 is also the answer while the engine is not open, so it does not prove that the counter is
// zero.
float FxSdk::GetAchievement(const std::string& name) { return Open() ? FxAchievementManager::GetAchievement(name) : 0; }

float FxSdk::GetAchievement(const std::string& name, const std::string& currency) {
  return Open() ? FxAchievementManager::GetAchievement(name, currency) : 0;
}

// nullopt means the engine is not open; an open engine without counters gives an empty map.
std::optional<FxStringMap> FxSdk::GetAllAchievement() {
  if (!Open()) return std::nullopt;
  return FxAchievementManager::GetAllAchievement();
}

// The debug test comes first to spare building the JSON text when it would not be logged. The
// delegate is looked up through `instance`, not Open, because LoadConfigFinish already logs before
// the status is FX_OPEN.
void FxSdk::UploadLog(const std::string& eventName, const FxStringMap& param) {
  if (FxBase::debug) FxBase::Log("upload log:" + eventName + " " + FxJson::Write(FxJson::FromMap(param)));
  if (FxSdk* sdk = instance.get(); sdk && sdk->collectLog) sdk->collectLog(eventName, param);
}

// `failure` is used twice: the request gets it for its own errors, and the answer handler calls it
// with code 0 when the text holds no readable timestamp.
void FxSdk::GetServerTime(GetTimeSuccess success, GetTimeFail failure) {
  FxBase::HttpGET(
      instance.get(), TIME_UTL,
      [success, failure](const std::string& text) {
        if (auto ms = ReadServerTime(text)) {
          if (success) success(*ms);
        } else if (failure) {
          failure(0, "the time answer is not readable");
        }
      },
      failure);
}

// The offset is 8 hours of 3,600,000 ms, so a server answer of 28,800,000 is passed on as 0.
// Failures go through unchanged.
void FxSdk::GetServerTimeUTC(GetTimeSuccess success, GetTimeFail failure) {
  GetServerTime(
      [success](int64_t ms) {
        if (success) success(ms - SERVER_UTC_OFFSET_MS);
      },
      std::move(failure));
}

}  // namespace fx
