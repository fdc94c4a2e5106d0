#pragma once
// The cash-reward engine's single entry point, a component that lives for the whole run: the
// engine's state, its configuration, its counters and its cash-out reviews, offered to the
// game as static operations. It also holds the rule server's settings and addresses.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "fx/CanShowResult.h"
#include "fx/FxAchievementManager.h"
#include "fx/FxBase.h"
#include "fx/FxConfig.h"
#include "fx/FxJson.h"
#include "fx/InitInfo.h"

namespace fx {

class FxCallbackManager;
class FxConfigManager;

enum class FxStatus : int32_t { NOT_INIT = 0, INITING = 1, FX_OPEN = 2, FX_CLOSE = 3 };
const char* ToString(FxStatus status);

class FxSdk : public engine::Component {
 public:
  using CollectLog = std::function<void(const std::string& eventName, const FxStringMap& param)>;
  using OpenFxSuccess = std::function<void(std::shared_ptr<FxConfig> fxConfig)>;
  using OpenFxFail = std::function<void(const std::string& msg)>;
  using GetTimeSuccess = std::function<void(int64_t timeStampMs)>;
  using GetTimeFail = std::function<void(int64_t code, const std::string& errMsg)>;

  static constexpr const char* FX_SDK_VERSION = "noui-v2.0.5";
  // The application identifier the server knows the game by.
  static constexpr const char* PACKAGE_NAME = "com.pipmerge.game";
  // The server's clock is read as UTC+8; this takes it back to UTC.
  static constexpr int64_t SERVER_UTC_OFFSET_MS = 28800000;
  static std::string RUlE_URL;
  static std::string CASH_URL;
  static std::string TIME_UTL;
  static std::string SECRET;
  static std::string idfa;  // the device's advertising identifier, "" until it has answered
  static engine::Handle<FxSdk> instance;
  static FxStatus fxStatus;

  // The rule server's base address (scheme and host) and the key that signs every POST.
  static void SetServer(const std::string& baseAddress, const std::string& signingKey);
  // "timestamp" of the server's time answer, in milliseconds; nothing when unreadable.
  static std::optional<int64_t> ReadServerTime(const std::string& text);

  static void Init(const InitInfo& initInfo, OpenFxSuccess success, OpenFxFail fail);
  static void SetCollectLogDelegate(CollectLog collectLog);
  static FxStatus GetFxStatus() { return fxStatus; }
  static InitInfo GetInitInfo();
  static std::shared_ptr<FxConfig> GetFxConfig();
  static FxAchievementManager* GetAchievementManager();
  static CanShowResult ShowCollectWithEvent(const std::string& name, const std::string& currency);
  static void CollectCash(int32_t value, const std::string& currency, CashType cashType);
  // Dropped, with no callback ever, unless the engine is open.
  static void SendReview(const std::string& email, const std::string& account, const FxItem& item,
                         const std::string& currency, FxBase::SuccessDelegate uiSuccess, FxBase::FailDelegate uiFail);
  static void AchievementSetValue(const std::string& name, int intValue);
  static void AchievementSetValue(const std::string& name, float value, const std::string& currency);
  static void AchievementAddValue(const std::string& name, int intValue);
  static void AchievementAddValue(const std::string& name, int intValue, const std::string& currency);
  static float GetAchievement(const std::string& name);
  static float GetAchievement(const std::string& name, const std::string& currency);
  static std::optional<FxStringMap> GetAllAchievement();
  static void UploadLog(const std::string& eventName, const FxStringMap& param);
  static void GetServerTime(GetTimeSuccess success, GetTimeFail failure);
  static void GetServerTimeUTC(GetTimeSuccess success, GetTimeFail failure);

  explicit FxSdk(bool debug = false);
  ~FxSdk() override;

  void SetAndroidIdfa(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMsg);
  void InnerInit(const InitInfo& info);
  void LoadConfigFinish(std::shared_ptr<FxConfig> config);
  void OpenFx();

  void Awake() override;
  void OnEnable() override;

  bool debug;
  InitInfo initInfo;
  std::shared_ptr<FxConfig> fxConfig;
  CollectLog collectLog;
  std::unique_ptr<FxAchievementManager> achievementManager;
  std::unique_ptr<FxCallbackManager> fxCallbackManager;
  OpenFxSuccess openFxSuccess;
  OpenFxFail openFxFail;

 private:
  static FxSdk* Open();  // the live facade while the engine is open, else null
  engine::Routine AskAdvertisingId();
  std::unique_ptr<FxConfigManager> configManager;
  bool duplicate = false;
};

}  // namespace fx
