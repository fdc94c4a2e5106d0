#pragma once
// Cash collection and the cash-out review, while the engine is open. One review at a time: a
// second one sent before the first's answer replaces the stored item, currency and callbacks.
#include <cstdint>
#include <string>

#include "fx/FxBase.h"
#include "fx/FxTypes.h"

namespace fx {

class FxSdk;

class FxCallbackManager {
 public:
  explicit FxCallbackManager(FxSdk* fxSdk) : fxSdk(fxSdk) {}

  void CollectCash(int32_t value, const std::string& currency, CashType cashType);
  void SendReview(const std::string& email, const std::string& account, const FxItem& item,
                  const std::string& currency, FxBase::SuccessDelegate success, FxBase::FailDelegate fail);
  // The server's answer: the item's value leaves the balance only when it accepts the review.
  void SendReviewSuccess(const std::string& result);

  FxSdk* fxSdk;  // the host of the review requests, which owns this manager
  FxBase::SuccessDelegate uiSuccess;
  FxBase::FailDelegate uiFail;
  FxItem reviewItem;
  std::string currentReviewCurrency;

 private:
  std::string ReviewBody(const std::string& email, const std::string& account) const;
};

}  // namespace fx
