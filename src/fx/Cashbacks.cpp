/*
 * Connects the game, the publisher SDK and the reward engine through a chain of callbacks. Init
 * sets the listeners and starts the SDK, the attribution data then reach InitFX, and the engine's
 * answer to FxSdk::Init sets GameManager's isFxOpen flag. The remaining methods pass the bridge's
 * currency, and for events its event name, on each call, so a change of either name takes effect
 * at the next call. Amounts granted by a verdict and amounts the game hands over both go through
 * Collect, where float cents become whole ones.
 */
#include "fx/Cashbacks.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "fx/CashLedger.h"
#include "fx/FxAchievementManager.h"
#include "fx/FxConfigManager.h"
#include "fx/FxJson.h"
#include "fx/FxSdk.h"
#include "shell/GameManager.h"

using engine::Log;
using shell::CashBridge;
using shell::GameManager;
using shell::Singleton;

namespace fx {

namespace {
std::string Text(float value) { return FxJson::FloatText(value); }

// "af_status=Organic, media_source=x"
std::string MapText(const PublisherStringMap& map) {
  std::string text;
  for (const auto& [key, value] : map) text += (text.empty() ? "" : ", ") + key + "=" + value;
  return text;
}

std::string MapJson(const PublisherStringMap& map) {
  FxStringMap ordered;
  for (const auto& [key, value] : map) ordered[key] = value;
  return FxJson::Write(FxJson::FromMap(ordered));
}

// Without a GameManager the value is dropped, not kept for later.
void SetFxOpen(bool open) {
  if (auto* manager = GameManager::Instance()) manager->isFxOpen = open;
}
}  // namespace

// An instance that fails to register stops here, so it can't replace the bridge already published
// through CashBridge.
void Cashbacks::Awake() {
  if (!RegisterSingleton()) return;
  CashBridge::SetInstance(this);
}

// A duplicate skips Init, so it doesn't set the listeners or start the SDK a second time.
void Cashbacks::Start() {
  if (!IsDuplicate()) Init();
}

void Cashbacks::OnDestroy() {
  // The check matters when a duplicate is destroyed: the pointer then names another instance and
  // has to stay.
  if (CashBridge::Instance() == this) CashBridge::SetInstance(nullptr);
  Singleton<Cashbacks>::OnDestroy();
}

// The delegate and both listeners are in place before Initialize runs, so nothing the SDK delivers
// while starting finds them unset. Keep that order when adding another listener.
void Cashbacks::Init() {
  FxSdk::SetCollectLogDelegate([](const std::string& name, const FxStringMap& param) {
    PublisherSdk::Instance().LogCustomEvent(name, PublisherStringMap(param.begin(), param.end()));
  });
  // An unreadable rule answer closes the cash features until a readable one opens them.
  FxConfigManager::SetUnreadableAnswerListener([] { SetFxOpen(false); });
  PublisherSdk& sdk = PublisherSdk::Instance();
  // The data may arrive after the bridge is destroyed, so the listener holds a handle and not
  // `this`; a null from get() means the data are ignored.
  sdk.SetAttributionListener([self = handleAs<Cashbacks>()](const PublisherStringMap& data) {
    if (Cashbacks* bridge = self.get()) bridge->InitFX(data);
  });
  sdk.Initialize([] { Log::Error("Cashbacks: publisher SDK initialised, region: " + PublisherSdk::Instance().GetRegion()); },
                 [](const PublisherError& error) { Log::Error("Cashbacks: publisher SDK failed: " + error.ToString()); });
}

// Attribution data that name no channel end in the catch block: the failure is logged, the engine
// isn't started and isFxOpen keeps its value.
void Cashbacks::InitFX(const PublisherStringMap& afDataParams) {
  try {
    Log::Error("InitFX >> afDataParams: " + MapText(afDataParams));
    Log::Error("InitFX >> get af call back " + MapJson(afDataParams));
    std::string channel;
    auto status = afDataParams.find("af_status");
    // Organic wins over a media source: af_status=Organic with media_source=x gives "Organic".
    // With another status, or none, the same source gives "x".
    if (status != afDataParams.end() && status->second == "Organic") {
      channel = "Organic";
    } else {
      auto source = afDataParams.find("media_source");
      if (source == afDataParams.end()) throw std::runtime_error("the attribution data have no \"media_source\"");
      channel = source->second;
    }
    InitInfo initInfo(GAME_ID, GAME_VERSION, PublisherSdk::Instance().GetPlayerId(), channel);
    Log::Error("InitFX >> ready to start fx:" + initInfo.ToString());
    // On success the flag is set before the handle is looked at, so the cash features open even if
    // this bridge is gone by then. The failure callback needs no bridge at all.
    FxSdk::Init(
        initInfo,
        [self = handleAs<Cashbacks>()](std::shared_ptr<FxConfig> config) {
          Log::Error("Init Success >> fx is open success with config: " + config->configVersion);
          SetFxOpen(true);
          if (Cashbacks* bridge = self.get()) {  // log output only
            bridge->GetItem(1);
            bridge->GetCash();
            bridge->GetAllAchievements();
          }
        },
        [](const std::string& msg) {
          SetFxOpen(false);
          Log::Error("Init Fail >> fx is open fail with msg: " + msg);
        });
  } catch (const std::exception& failure) {
    Log::Error(std::string("InitFX >> Error: ") + failure.what());
  }
}

float Cashbacks::GetCash() {
  float value = FxAchievementManager::GetCash(currency);
  Log::Error("GetBalance >> " + Text(value));
  return value;
}

float Cashbacks::GetFixCash() {
  float value = FxAchievementManager::GetFixCash(currency);
  Log::Error("GetFixCash >> show fix amount cent: " + Text(value));
  return value;
}

float Cashbacks::GetRandomCash() {
  float value = FxAchievementManager::GetRandomCash(currency);
  Log::Error("GetRandomCash >> show random amount cent: " + Text(value));
  return value;
}

// An empty currency takes the engine's overload for counters that belong to no currency.
float Cashbacks::GetAchievement(const std::string& name) {
  if (currency.empty()) {
    float value = FxSdk::GetAchievement(name);
    Log::Error("GetAchievement >> Else: " + Text(value));
    return value;
  }
  float value = FxSdk::GetAchievement(name, currency);
  Log::Error("GetAchievement >> achievementName: " + name + ", " + name + ": " + Text(value));
  return value;
}

void Cashbacks::SetAchievementValue(const std::string& name, float value) {
  Log::Error("Cashbacks: SetAchievementValue: " + name + ", value: " + Text(value));
  FxSdk::AchievementSetValue(name, value, currency);
}

void Cashbacks::AddAchievementValue(const std::string& name, int valueAdded) {
  FxSdk::AchievementAddValue(name, valueAdded, currency);
}

// Takes cents as a float and hands the engine an integer: 28.999998 becomes 29, where a plain cast
// would give 28. Halves go away from zero, so 12.5 becomes 13. The amount has to fit 32 bits,
// since the cast doesn't check.
void Cashbacks::Collect(float amount, CashType cashType) {
  // Amounts often come from dollars × 100, which float arithmetic leaves just short of a
  // whole cent: rounded, not cut.
  FxSdk::CollectCash(static_cast<int32_t>(std::lround(amount)), currency, cashType);
}

void Cashbacks::CollectCashAmount(float totalValue) { Collect(totalValue, CashType::fixType); }

void Cashbacks::GetAllAchievements() {
  Log::Error("GetAllAchievements >> all achievements: " +
             FxJson::Write(FxJson::FromMap(FxAchievementManager::GetAllAchievement(currency))));
}

// Asks for a verdict with the same engine call as SendEvent, but collects nothing. Each call asks
// anew, so this result isn't the verdict a later SendEvent acts on.
CanShowResult Cashbacks::GetResult() {
  CanShowResult result = FxSdk::ShowCollectWithEvent(eventName, currency);
  Log::Error(std::string("Cashbacks: GetResult-canShow >> ") + (result.canShow ? "true" : "false"));
  Log::Error("Cashbacks: GetResult-reason >> " + result.reason);
  Log::Error(std::string("Cashbacks: GetResult-pickCondition >> ") + ToString(result.pickCondition));
  Log::Error(std::string("Cashbacks: GetResult-cashType >> ") + ToString(result.cashType));
  Log::Error("Cashbacks: GetResult-value >> " + std::to_string(result.value));
  return result;
}

// Acts on a single verdict: a refusal ends with its reason logged, a grant is collected according
// to its pick condition. With a value of 25, `ad` gives 25 or nothing depending on watchAd,
// `doubleRule` gives 50 or 25, and `direct` and `nopop` give 25 either way.
void Cashbacks::SendEvent(bool watchAd) {
  // Named, so that it lives until the method returns and spans the verdict as well as the Collect
  // that may follow; an unnamed temporary would end with this line.
  const CashLedger::Scope verdict(CashLedger::Source::event);
  CanShowResult result = FxSdk::ShowCollectWithEvent(eventName, currency);
  Log::Error("SentEvent >> send event " + eventName);
  Log::Error(std::string("SentEvent >> get result canShow:") + (result.canShow ? "true" : "false") +
             ", pickCondition:" + ToString(result.pickCondition) + ", cashType: " + ToString(result.cashType) +
             ", value:" + std::to_string(result.value) + ", reason:" + result.reason);
  if (!result.canShow) {
    Log::Error("SentEvent >> " + result.reason);
    return;
  }
  // Exact up to 16777216 cents; beyond that a float no longer holds every whole number.
  const float value = static_cast<float>(result.value);
  switch (result.pickCondition) {
    case PickCondition::ad:
      if (watchAd) {
        Collect(value, result.cashType);
        Log::Error("SentEvent >> don't watch ad and call add cash " + Text(value));
      } else {
        Log::Error("SentEvent >> don't watch ad and miss the cash ");
      }
      return;
    case PickCondition::direct:
      Collect(value, result.cashType);
      Log::Error("SentEvent >> add cash " + Text(value));
      return;
    case PickCondition::doubleRule: {
      Log::Error("is Double ?");
      // The engine halved a double verdict; the advert earns the whole.
      const float amount = watchAd ? value * 2 : value;
      Collect(amount, result.cashType);
      Log::Error("SentEvent >> add cash " + Text(amount));
      return;
    }
    case PickCondition::nopop:
      Collect(value, result.cashType);
      Log::Error("SentEvent >> nopop: don't popup");
      return;
  }
  // The cases above all return, so only a pick condition outside those four gets here, and nothing
  // is collected for it.
  Log::Error("SentEvent >> unknow pickCondition");
}

// Looks the rule up afresh on each call. The local shared_ptr is released on return and the raw
// pointer keeps nothing alive, so callers use it at once and don't store it.
FxRule* Cashbacks::Rule() {
  std::shared_ptr<FxConfig> config = FxSdk::GetFxConfig();
  FxRule* rule = config ? config->GetRule(currency) : nullptr;
  if (!rule) Log::Error("GetConditions >> do not have this currency: " + currency);
  return rule;
}

// Only the rule is checked here; the index goes to GetFxItemByIndex as given.
FxItem Cashbacks::GetItem(int index) {
  FxRule* rule = Rule();
  if (!rule) return {};
  FxItem item = rule->GetFxItemByIndex(index);
  Log::Info("GetConditions >> " + item.name + ": " + std::to_string(item.value));
  return item;
}

void Cashbacks::SendReview(const std::string& email, int index, FxBase::SuccessDelegate onSuccess,
                           FxBase::FailDelegate onFail) {
  if (FxSdk::GetFxStatus() != FxStatus::FX_OPEN) return;
  FxRule* rule = Rule();
  if (!rule) {
    // Open rules without this currency: no item to cash out, and the player hears so.
    if (onFail) onFail(0, "do not have this currency");
    return;
  }
  FxItem item = rule->GetFxItemByIndex(index);
  // The delegates are captured by copy because the answer can come after this call has returned.
  // Neither lambda touches the bridge, so they don't depend on its lifetime. Both delegates
  // default to null, hence the test before each call.
  FxSdk::SendReview(
      email, ACCOUNT_FIELD, item, currency,
      [onSuccess](const std::string& id) {
        Log::Error("Review Success >> send review success " + id);
        if (onSuccess) onSuccess(id);
      },
      [onFail](int64_t code, const std::string& message) {
        Log::Error("Review Fail >> send review fail " + std::to_string(code) + " " + message);
        if (onFail) onFail(code, message);
      });
}

// Goes through the real SendReview, so with the engine open and a rule for the currency it submits
// a review for item 0.
void Cashbacks::TestSendReview() {
  SendReview(
      TEST_ADDRESS, 0, [](const std::string&) { Log::Error("test 1"); },
      [](int64_t, const std::string&) { Log::Error("test 2"); });
}

}  // namespace fx
