/*
 * Checks how counters and cash balances are kept in the preferences, and how a new server date
 * restarts the daily ones. The manager's writes go through FxStore, which puts a prefix before
 * each key and lists the key with its type in a registry. Writes chain on a manager object while
 * reads are static, so the state lives in the preferences and not in the object. Expected values
 * therefore assume that the preferences are empty when a test begins. Time answers are passed
 * straight to the static handlers, except in the last test, where creating a manager sends the
 * request.
 */
#include "FxTestSupport.h"
#include "fx/FxAchievementManager.h"
#include "fx/FxSdk.h"
#include "fx/FxStore.h"

using fx::CashType;
using fx::FxAchievementManager;
using fx::FxSdk;
using fx::FxStore;

using Counters = FxTest;
using M = FxAchievementManager;

namespace {
// Milliseconds of a UTC moment, as the server's time answer carries them.
std::string TimeAnswer(int64_t unixSeconds) {
  // The extra 123 milliseconds make sure that a moment between two whole seconds is read
  // correctly.
  return R"({"timestamp":)" + std::to_string(unixSeconds * 1000 + 123) + "}";
}
// Half an hour before midnight UTC, so that the date differs between UTC and a zone to the east.
constexpr int64_t MARCH_1_2026_2330_UTC = 1772407800;
}  // namespace

// Entries read key-type, with 1 for an integer, 2 for a string and 3 for a float. Writing
// active_day again changes its value to 2 but adds no second entry.
TEST_F(Counters, RegistryRecordsEachKeyOnceWithItsTypeInFirstWriteOrder) {
  FxStore::SetInt("active_day", 1);
  FxStore::SetString("last_date", "2026-03-01");
  FxStore::SetInt("active_day", 2);
  FxStore::SetFloat("cash_amount_PayPal", 1.5f);
  FxStore::SetFloat("amount_PayPal", 2);  // the tail of an earlier key is still a key of its own
  EXPECT_EQ(engine::Prefs::GetString("FX_SDK_all_keys"),
            "FX_SDK_active_day-1,FX_SDK_last_date-2,FX_SDK_cash_amount_PayPal-3,FX_SDK_amount_PayPal-3,");
  EXPECT_EQ(engine::Prefs::GetInt("FX_SDK_active_day"), 2);
  EXPECT_EQ(FxStore::GetString("missing", "dflt"), "dflt");
  EXPECT_EQ(FxStore::GetInt("missing"), 0);
}

TEST_F(Counters, ListingsByCurrencyAndByRegistryEntry) {
  M m;
  m.AddCash(250, "PayPal", CashType::randomType).AddCash(0.5f, "Gem", CashType::fixType);
  FxStore::SetInt(M::ACTIVE_DAY, 3);
  FxStore::SetString(M::LAST_DATE, "2026-03-01");
  FxStore::SetString("rate_PayPal_x", "kept");  // the currency inside a name is not a suffix

  // Asking for a currency cuts that currency's suffix from the names, so cash_amount_PayPal is
  // listed as cash_amount. Keys of another currency or of none keep their whole name. Values come
  // as text, whole floats without decimals.
  auto paypal = FxStore::GetAll("PayPal");
  EXPECT_EQ(paypal.at("cash_amount"), "250");
  EXPECT_EQ(paypal.at("random_cash_amount"), "250");
  EXPECT_EQ(paypal.at("cash_amount_Gem"), "0.5");
  EXPECT_EQ(paypal.at("active_day"), "3");
  EXPECT_EQ(paypal.at("last_date"), "2026-03-01");
  EXPECT_EQ(paypal.at("rate_PayPal_x"), "kept");

  // Without a currency the names are the registry entries themselves, with prefix and type number.
  auto all = FxStore::GetAll();
  EXPECT_EQ(all.at("FX_SDK_cash_amount_PayPal-3"), "250");
  EXPECT_EQ(all.at("FX_SDK_active_day-1"), "3");
  // AddCash writes the random or fixed balance before the total, which is why the total is not the
  // first entry.
  EXPECT_EQ(all.begin()->first, "FX_SDK_random_cash_amount_PayPal-3") << "first-write order";
}

TEST_F(Counters, CollectionsSumBalancesTodayAndCount) {
  M m;
  m.CollectCash(250, "PayPal", CashType::randomType).CollectCash(300, "PayPal", CashType::randomType);
  EXPECT_EQ(M::GetCash("PayPal"), 550);
  EXPECT_EQ(M::GetRandomCash("PayPal"), 550);
  EXPECT_EQ(M::GetFixCash("PayPal"), 0);
  // Despite its name this counter holds today's amount, 250 + 300 = 550; the one below counts the
  // collections, 2.
  EXPECT_EQ(M::GetAchievement(M::TODAY_GET_CASH_NUMBER, "PayPal"), 550);
  EXPECT_EQ(M::GetAchievement(M::GET_CASH_NUMBER, "PayPal"), 2);
  m.CollectCash(40, "PayPal", CashType::fixType);
  EXPECT_EQ(M::GetFixCash("PayPal"), 40);
  EXPECT_EQ(M::GetCash("PayPal"), 590);
  // Reads the file itself, since the values in memory would look right even if nothing had been
  // saved.
  auto saved = engine::Files::Read(dataDir + "/prefs.json");
  ASSERT_TRUE(saved.has_value()) << "a collection flushes the preferences";
  EXPECT_NE(saved->find(R"("FX_SDK_cash_amount_PayPal":590)"), std::string::npos);
}

TEST_F(Counters, CashOutSpendsRandomCashFirst) {
  struct Case {
    float random, fixed, out;
    float randomAfter, fixedAfter;
  };
  // Taking 1000 from 400 random and 800 fixed empties the random part and takes the other 600 from
  // the fixed one, leaving 200. Taking 300 from 500 random leaves the fixed 100 untouched.
  const Case cases[] = {{400, 800, 1000, 0, 200}, {500, 100, 300, 200, 100}, {300, 0, 300, 0, 0}};
  for (const auto& c : cases) {
    // Balances outlive the manager object, so without this each case would add to the one before.
    engine::Prefs::DeleteAll();
    M m;
    m.AddCash(c.random, "PayPal", CashType::randomType).AddCash(c.fixed, "PayPal", CashType::fixType);
    m.SubCash(c.out, "PayPal");
    EXPECT_EQ(M::GetRandomCash("PayPal"), c.randomAfter) << c.out;
    EXPECT_EQ(M::GetFixCash("PayPal"), c.fixedAfter) << c.out;
    EXPECT_EQ(M::GetCash("PayPal"), c.random + c.fixed - c.out) << c.out;
  }
}

TEST_F(Counters, ReviewIdsJoinWithCommas) {
  M m;
  m.SaveReviewID("r1").SaveReviewID("r2");
  EXPECT_EQ(FxStore::GetString(M::REVIEW_ID, ""), "r1,r2");
}

TEST_F(Counters, AchievementsWithAndWithoutCurrency) {
  M m;
  m.AddAchievement("gem", 5).AddAchievement("gem", 2.5f, "PayPal").SetAchievement("ad_times", 3, "PayPal");
  // The same name with and without a currency makes two separate counters: 5 here, 2.5 under
  // gem_PayPal.
  EXPECT_EQ(M::GetAchievement("gem"), 5);
  EXPECT_EQ(M::GetAchievement("gem", "PayPal"), 2.5f);
  EXPECT_EQ(M::GetAchievement("ad_times", "PayPal"), 3);
  EXPECT_TRUE(Logged("FX Event Name:gem_PayPal Value: 2.5"));
  EXPECT_TRUE(Logged("Setting value to FX -> ad_times_PayPal : 3"));
}

TEST_F(Counters, FirstStartSameDateAndChangedDate) {
  ScopedTimeZone zone("CST-8");  // 23:30 UTC is already the next day on the device
  // With no date stored yet, this is day 1 and not a change of date, so no reset is logged. The
  // local time is 07:30 on March 2.
  M::SuccessCall(TimeAnswer(MARCH_1_2026_2330_UTC));
  EXPECT_EQ(FxStore::GetInt(M::ACTIVE_DAY), 1);
  EXPECT_EQ(FxStore::GetString(M::LAST_DATE, ""), "2026-03-02");
  EXPECT_EQ(engine::Prefs::GetString("FX_SDK_all_keys"), "FX_SDK_active_day-1,FX_SDK_last_date-2,");
  EXPECT_FALSE(Logged("fx:date has updated and reset some achieve"));
  EXPECT_TRUE(Logged("fx:call timestamp succes and get 2026-03-02"));

  M m;
  // Two currencies, so that the reset below is seen to reach each one's daily counter.
  m.CollectCash(120, "PayPal", CashType::randomType).CollectCash(80, "Gem", CashType::randomType);
  M::SuccessCall(TimeAnswer(MARCH_1_2026_2330_UTC + 3600));
  EXPECT_EQ(FxStore::GetInt(M::ACTIVE_DAY), 1) << "same server date";
  EXPECT_EQ(M::GetAchievement(M::TODAY_GET_CASH_NUMBER, "PayPal"), 120);

  // Five days back is February 25 on the device. The stored date is compared for being different,
  // not for being later, so the day count rises to 2.
  M::SuccessCall(TimeAnswer(MARCH_1_2026_2330_UTC - 5 * 86400));  // an earlier date counts too
  EXPECT_TRUE(Logged("fx:date has updated and reset some achieve"));
  EXPECT_EQ(FxStore::GetInt(M::ACTIVE_DAY), 2);
  EXPECT_EQ(FxStore::GetString(M::LAST_DATE, ""), "2026-02-25");
  EXPECT_EQ(M::GetAchievement(M::TODAY_GET_CASH_NUMBER, "PayPal"), 0);
  EXPECT_EQ(M::GetAchievement(M::TODAY_GET_CASH_NUMBER, "Gem"), 0);
  EXPECT_EQ(M::GetAchievement(M::GET_CASH_NUMBER, "PayPal"), 1) << "only daily counters restart";
  EXPECT_EQ(M::GetCash("PayPal"), 120);
}

TEST_F(Counters, UnreadableOrFailedTimeAnswersLeaveTheDaysAlone) {
  // In turn: no text, no object, a timestamp as string, one with a fraction, and no timestamp at
  // all. None may even register a key, as the empty registry below shows.
  for (const char* text : {"", "[]", R"({"timestamp":"1"})", R"({"timestamp":1.5})", R"({"time":1})"})
    M::SuccessCall(text);
  M::FailCall(0, "Timeout was reached");
  EXPECT_EQ(FxStore::GetInt(M::ACTIVE_DAY), 0);
  EXPECT_EQ(engine::Prefs::GetString("FX_SDK_all_keys"), "");
  EXPECT_TRUE(Logged("fx:cal timestamp error 0 Timeout was reached"));
}

TEST_F(Counters, TheManagerAsksTheServerForItsTimeOnCreation) {
  // The address ends in a slash here, and the request must not get a doubled one.
  FxSdk::SetServer("http://rules.test/", "abcdefghij");
  // Created with a host, the manager sends its request from the constructor; the tests above
  // create it without one.
  M manager(host);
  ASSERT_EQ(http->sent.size(), 1u);
  EXPECT_EQ(http->sent[0].request.url, "http://rules.test/timestamp");
  EXPECT_EQ(http->sent[0].request.method, "GET");
  http->ReplyLast(Answer(200, TimeAnswer(MARCH_1_2026_2330_UTC)));
  Frames(2);
  EXPECT_EQ(FxStore::GetInt(M::ACTIVE_DAY), 1);
}
