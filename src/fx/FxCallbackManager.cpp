#include "fx/FxCallbackManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "fx/CashLedger.h"
#include "fx/FxFields.h"
#include "fx/FxSdk.h"

namespace fx {

void FxCallbackManager::CollectCash(int32_t value, const std::string& currency, CashType cashType) {
  fxSdk->achievementManager->CollectCash(value, currency, cashType);
}

void FxCallbackManager::SendReview(const std::string& email, const std::string& account, const FxItem& item,
                                   const std::string& currency, FxBase::SuccessDelegate success,
                                   FxBase::FailDelegate fail) {
  // Stored before ReviewBody runs, since it reads the currency and item from the members.
  currentReviewCurrency = currency;
  uiSuccess = std::move(success);
  uiFail = std::move(fail);
  reviewItem = item;
  std::string body = ReviewBody(email, account);
  FxBase::Log("{} : {}", FxSdk::CASH_URL, body);
  // The lambdas hold this manager by pointer, so it must live as long as the request can still
  // answer.
  FxBase::HttpPostJson(
      fxSdk, FxSdk::CASH_URL, body, FxSdk::SECRET, [this](const std::string& text) { SendReviewSuccess(text); },
      [this](int64_t code, const std::string& message) {
        if (uiFail) uiFail(code, message);
      });
}

std::string FxCallbackManager::ReviewBody(const std::string& email, const std::string& account) const {
  using J = nlohmann::ordered_json;
  const InitInfo& info = fxSdk->initInfo;
  float cash = FxAchievementManager::GetCash(currentReviewCurrency);
  engine::Log::Error("=======================Cash Amount:" + FxJson::FloatText(cash));
  J cashInfo = J::object();
  // Converting a non-finite float to an integer is undefined, so it is sent as 0. Other balances
  // lose their fraction: 1234.9 is sent as 1234.
  cashInfo["amount"] = std::isfinite(cash) ? static_cast<int64_t>(cash) : 0;
  cashInfo["paypal_account"] = account;
  cashInfo["email"] = email;
  cashInfo["item_name"] = reviewItem.name;
  cashInfo["item_value"] = reviewItem.value;
  J conditionInfo = J::object();
  conditionInfo["config_version"] = fxSdk->fxConfig ? fxSdk->fxConfig->configVersion : "";
  conditionInfo["achievement"] = FxJson::FromMap(FxAchievementManager::GetAllAchievement(currentReviewCurrency));
  J body = J::object();
  body["game_id"] = info.gameId;
  body["pn"] = FxSdk::PACKAGE_NAME;
  body["puid"] = info.puid;
  body["idfa"] = info.idfa;
  body["currency"] = currentReviewCurrency;
  body["system"] = info.system;
  body["cash_info"] = std::move(cashInfo);
  body["condition_info"] = std::move(conditionInfo);
  return FxJson::Write(body);
}

void FxCallbackManager::SendReviewSuccess(const std::string& result) {
  int64_t code = 0;
  std::string reviewId;
  try {
    auto answer = nlohmann::json::parse(result, nullptr, false);
    code = FxFields::Integer(FxFields::Object(answer, "state"), "code");
    if (code == 0) reviewId = FxFields::Text(FxFields::Object(answer, "data"), "review_id");
  } catch (const std::exception& e) {
    // An answer we cannot read is no acceptance: nothing leaves the balance.
    FxBase::LogException("review answer is not readable " + result, e.what());
    if (uiFail) uiFail(0, "review answer is not readable");
    return;
  }
  if (code != 0 || reviewId.empty()) {
    if (uiFail) uiFail(code, code != 0 ? "review is not pass right now." : "review answer has no review id");
    return;
  }
  engine::Log::Info("--------reviewItem.value: " + std::to_string(reviewItem.value));
  const float before = FxAchievementManager::GetCash(currentReviewCurrency);
  fxSdk->achievementManager->SubCash(static_cast<float>(reviewItem.value), currentReviewCurrency)
      .SaveReviewID(reviewId)
      .Save();
  CashLedger::RecordCashOut(reviewId, reviewItem.name, reviewItem.value, before,
                            FxAchievementManager::GetCash(currentReviewCurrency));
  if (uiSuccess) uiSuccess(reviewId);
}

}  // namespace fx
