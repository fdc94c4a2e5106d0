#pragma once
// The game's bridge to the cash-reward engine. It starts the engine once the publisher SDK has
// delivered the install-attribution data, forwards the engine's analytics events to the SDK,
// and offers the game a few operations fixed to one currency and one event: counters, cash
// collection, the game event with its verdict, cash-out items and cash-out reviews. Balances
// and counters live in the engine; the bridge keeps only its two names. Every line it logs goes
// to the error level, so it shows in release logs.
#include <string>

#include "fx/CanShowResult.h"
#include "fx/FxBase.h"
#include "fx/FxRule.h"
#include "fx/FxTypes.h"
#include "services/PublisherSdk.h"
#include "shell/CashBridge.h"
#include "shell/Singleton.h"

namespace fx {

class Cashbacks : public shell::Singleton<Cashbacks>, public shell::CashBridge {
 public:
  static constexpr const char* GAME_ID = "gamdid";
  static constexpr const char* GAME_VERSION = "gameversion";
  static constexpr const char* ACCOUNT_FIELD = "paypal_account";
  static constexpr const char* TEST_ADDRESS = "test@pipmerge.test";

  std::string currency = "PayPal";
  std::string eventName = "PassPP";

  Cashbacks() { IsPersistence = true; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init();
  // Starts the engine with the channel the attribution data name.
  void InitFX(const PublisherStringMap& afDataParams);

  float GetCash() override;  // cents
  float GetFixCash();
  float GetRandomCash();
  // The counter, or 0 when it has no value or the engine is not open.
  float GetAchievement(const std::string& name) override;
  void SetAchievementValue(const std::string& name, float value) override;
  void AddAchievementValue(const std::string& name, int valueAdded);
  void CollectCashAmount(float totalValue) override;  // cents of fixed cash
  void GetAllAchievements();
  CanShowResult GetResult();
  // Sends the bridge's event and collects what the verdict grants; `watchAd` says whether the
  // player watched an advert for it.
  void SendEvent(bool watchAd);
  // The cash-out item of that index; an empty item when the engine has no rules for the currency.
  FxItem GetItem(int index);
  // Sent only while the engine is open; otherwise neither callback runs.
  void SendReview(const std::string& email, int index, FxBase::SuccessDelegate onSuccess = nullptr,
                  FxBase::FailDelegate onFail = nullptr);

  // For trying the bridge from a scene's buttons.
  void TestGetCash() { GetCash(); }
  void TestGetFixCash() { GetFixCash(); }
  void TestGetRandomCash() {}
  void TestSentEvent() { SendEvent(true); }
  void TestSendReview();
  void TestCollectCashAmount() { CollectCashAmount(1); }
  void TestGetAllAchievements() { GetAllAchievements(); }
  void TstGetAchievement() { GetAchievement("g0"); }
  void TestAddAchievementValue() { AddAchievementValue("test", 1); }
  void TestGetResult() { GetResult(); }
  void TestGetConditions() { GetItem(1); }

 private:
  void Collect(float amount, CashType cashType);
  FxRule* Rule();  // the currency's rule set; null (and logged) when the engine has none
};

}  // namespace fx
