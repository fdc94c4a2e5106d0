/*
 * Gives meaning to the named values in FxStore: cash balances, daily counters, active days and
 * review ids. A time request leads through SuccessCall to ActiveDay, which restarts the daily
 * counters on a new date. Cash changes go to the total and to its random or fixed part alike.
 * CollectCash and ActiveDay flush what they write; the other writers leave that to a later Save.
 */
#include "fx/FxAchievementManager.h"

#include <ctime>

#include "engine/core/Log.h"
#include "fx/CashLedger.h"
#include "fx/FxBase.h"
#include "fx/FxSdk.h"
#include "fx/FxStore.h"

namespace fx {

FxAchievementManager::FxAchievementManager(engine::Component* host) { CallWorldTime(host); }

// Both callbacks are static, so the answer can arrive after the manager object is gone.
void FxAchievementManager::CallWorldTime(engine::Component* host) {
  FxBase::HttpGET(host, FxSdk::TIME_UTL, &SuccessCall, &FailCall);
}

// Milliseconds are cut to seconds and turned into a date in the device's time zone, so the day
// changes at local midnight. An unreadable answer returns before ActiveDay and leaves the counters
// as they were.
void FxAchievementManager::SuccessCall(const std::string& text) {
  auto ms = FxSdk::ReadServerTime(text);
  if (!ms) {
    FxBase::Log("timestamp answer is not readable: {}", text);
    return;
  }
  std::time_t seconds = static_cast<std::time_t>(*ms / 1000);
  std::tm local{};
  char date[16] = {};
  // strftime returns 0 when the text doesn't fit the buffer, as with a year of very many digits.
  if (!localtime_r(&seconds, &local) || !std::strftime(date, sizeof date, "%Y-%m-%d", &local)) {
    FxBase::Log("timestamp answer is out of range: {}", text);
    return;
  }
  FxBase::Log(std::string("call timestamp succes and get ") + date);
  ActiveDay(date);
}

void FxAchievementManager::FailCall(int64_t code, const std::string& message) {
  FxBase::Log("cal timestamp error {} {}", code, message);
}

// Any difference from the stored date counts as a new day, even an earlier date, and a gap of
// several days adds just 1 to the active days. The first run has nothing to compare with, so it
// stores the date and sets the count to 1.
void FxAchievementManager::ActiveDay(const std::string& date) {
  if (FxStore::GetInt(ACTIVE_DAY) == 0) {
    FxStore::SetInt(ACTIVE_DAY, 1);
    FxStore::SetString(LAST_DATE, date);
    FxStore::Save();
    return;
  }
  if (FxStore::GetString(LAST_DATE, "0000-00-00") == date) return;
  FxBase::Log("date has updated and reset some achieve");
  FxStore::AddInt(ACTIVE_DAY, 1);
  FxStore::SetString(LAST_DATE, date);
  FxStore::SetInt(TODAY_SHOW_AD_NUMBER, 0);
  FxStore::SetFloat(TODAY_GET_CASH_NUMBER, 0);
  // The per-currency copies of the daily counters, as far as the registry knows them.
  std::vector<std::pair<std::string, int>> daily;
  // Names are collected first and written after the walk, so no counter is set while ForEachKey is
  // still running. The "_" after the counter leaves out the plain counters, already reset above,
  // and the prefix is cut off because the setters here are given names without it.
  FxStore::ForEachKey([&](const std::string& fullKey, int type) {
    for (const char* counter : {TODAY_SHOW_AD_NUMBER, TODAY_GET_CASH_NUMBER})
      if (fullKey.starts_with(std::string(FxStore::keyPrefix) + counter + "_"))
        daily.emplace_back(fullKey.substr(std::string(FxStore::keyPrefix).size()), type);
  });
  for (auto& [name, type] : daily) {
    // Each counter is reset in the type it was registered with.
    if (type == FxStore::TYPE_INT) FxStore::SetInt(name, 0);
    else FxStore::SetFloat(name, 0);
  }
  FxStore::Save();
}

// "cash_amount" with currency "X" becomes "cash_amount_X"; with an empty currency it stays
// "cash_amount". CostTotalCashRule builds its balance key here too, so it reads the entry that
// AddCash writes.
std::string FxAchievementManager::Key(const std::string& name, const std::string& currency) {
  return currency.empty() ? name : name + "_" + currency;
}

// The amount is added twice, to its origin and to the total, so that the two origins keep summing
// to the total. A type other than fixType counts as random.
FxAchievementManager& FxAchievementManager::AddCash(float cash, const std::string& currency, CashType cashType) {
  FxStore::AddFloat(Key(cashType == CashType::fixType ? FIX_CASH_AMOUNT : RANDOM_CASH_AMOUNT, currency), cash);
  FxStore::AddFloat(Key(CASH_AMOUNT, currency), cash);
  return *this;
}

// With 30 random and 100 fixed cents, spending 50 takes 30 and 20, leaving 0 random, 80 fixed and
// a total of 80. The balance isn't checked here, so the caller makes sure that it covers the
// amount.
FxAchievementManager& FxAchievementManager::SubCash(float cash, const std::string& currency) {
  // Random cash is spent first.
  float random = GetRandomCash(currency);
  if (random < cash) {
    FxStore::AddFloat(Key(RANDOM_CASH_AMOUNT, currency), -random);
    FxStore::AddFloat(Key(FIX_CASH_AMOUNT, currency), -(cash - random));
  } else {
    FxStore::AddFloat(Key(RANDOM_CASH_AMOUNT, currency), -cash);
  }
  FxStore::AddFloat(Key(CASH_AMOUNT, currency), -cash);
  return *this;
}

FxAchievementManager& FxAchievementManager::CollectCash(int32_t value, const std::string& currency,
                                                        CashType cashType) {
  // Has to be read before AddCash, since the ledger is given the balance from before and after the
  // change.
  const float before = GetCash(currency);
  AddCash(static_cast<float>(value), currency, cashType);
  CashLedger::RecordCollection(before, GetCash(currency));
  FxStore::AddFloat(Key(TODAY_GET_CASH_NUMBER, currency), static_cast<float>(value));
  FxStore::AddFloat(Key(GET_CASH_NUMBER, currency), 1);
  FxStore::Save();
  return *this;
}

float FxAchievementManager::GetCash(const std::string& currency) { return FxStore::GetFloat(Key(CASH_AMOUNT, currency)); }
float FxAchievementManager::GetRandomCash(const std::string& currency) {
  return FxStore::GetFloat(Key(RANDOM_CASH_AMOUNT, currency));
}
float FxAchievementManager::GetFixCash(const std::string& currency) {
  return FxStore::GetFloat(Key(FIX_CASH_AMOUNT, currency));
}

// Only a per-currency counter is logged; one without a currency changes silently.
FxAchievementManager& FxAchievementManager::AddAchievement(const std::string& name, float value,
                                                           const std::string& currency) {
  FxStore::AddFloat(Key(name, currency), value);
  if (!currency.empty())
    engine::Log::Error("FX Event Name:" + name + "_" + currency + " Value: " + FxJson::FloatText(value));
  return *this;
}

// Goes to the counter without a currency. Above 16777216 the conversion to float may round the
// number.
FxAchievementManager& FxAchievementManager::AddAchievement(const std::string& name, int intValue) {
  return AddAchievement(name, static_cast<float>(intValue), "");
}

FxAchievementManager& FxAchievementManager::SetAchievement(const std::string& name, float value,
                                                           const std::string& currency) {
  FxStore::SetFloat(Key(name, currency), value);
  if (!currency.empty())
    engine::Log::Error("Setting value to FX -> " + name + "_" + currency + " : " + FxJson::FloatText(value));
  return *this;
}

FxAchievementManager& FxAchievementManager::SetAchievement(const std::string& name, float value) {
  return SetAchievement(name, value, "");
}

float FxAchievementManager::GetAchievement(const std::string& name, const std::string& currency) {
  return FxStore::GetFloat(Key(name, currency));
}
float FxAchievementManager::GetAchievement(const std::string& name) { return GetAchievement(name, ""); }

FxStringMap FxAchievementManager::GetAllAchievement(const std::string& currency) { return FxStore::GetAll(currency); }
FxStringMap FxAchievementManager::GetAllAchievement() { return FxStore::GetAll(); }

// Ids are joined by commas: "a" and then "b" gives "a,b". The key carries no currency, so one list
// serves them all.
FxAchievementManager& FxAchievementManager::SaveReviewID(const std::string& reviewID) {
  std::string ids = FxStore::GetString(REVIEW_ID, "");
  FxStore::SetString(REVIEW_ID, ids.empty() ? reviewID : ids + "," + reviewID);
  return *this;
}

void FxAchievementManager::Save() { FxStore::Save(); }

}  // namespace fx
