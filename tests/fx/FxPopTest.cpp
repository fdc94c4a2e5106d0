/*
 * Checks whether an event may raise a reward popup and which amount and kind of cash it offers.
 * FxPopManager is built from a cash rule, a list of pop rules and a currency; CanShow applies the
 * daily limits before the event's own gate, and a popup also needs a value within the bracket that
 * the stored balance selects. Gates remember earlier popups, so the order of CanShow calls within
 * a test matters. Refusals carry a reason text, which the tests compare word for word.
 */
#include "FxTestSupport.h"
#include "engine/core/Time.h"
#include "fx/CoinRules.h"
#include "fx/FxAchievementManager.h"
#include "fx/FxPopManager.h"
#include "fx/FxStore.h"

using fx::CanShowResult;
using fx::CashRule;
using fx::CashType;
using fx::CashValue;
using fx::FixedCoinRule;
using fx::FxAchievementManager;
using fx::FxBase;
using fx::FxPopManager;
using fx::FxStore;
using fx::PickCondition;
using fx::PopRule;
using fx::RandCoinRule;
using fx::ValueLimit;

namespace {
using M = FxAchievementManager;

// Builds a pop rule with defaults for what a test does not care about. Without a coinRule the
// offer is a random draw from the bracket, which the rate test relies on.
PopRule Rule(std::string name, std::string param, std::string event = "Make8PP",
             PickCondition pick = PickCondition::direct, std::string coinRule = "", std::string coinNum = "") {
  PopRule r;
  r.name = std::move(name);
  r.param = std::move(param);
  r.eventName = std::move(event);
  r.pickCondition = pick;
  r.coinRuleName = std::move(coinRule);
  r.coinNum = std::move(coinNum);
  return r;
}

// One bracket for every balance: draws from 10 to 49 cents.
const CashRule COST_TOTAL{"cost_total", {"0,0.1,0.5"}};

class Decisions : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    // A fixed seed makes the random draws, and so the counted shares, the same on each run.
    engine::Random::Seed(7);
  }
  // Sets today's total in cents directly and leaves the overall balance alone, so the limit can be
  // tested without changing the bracket.
  static void CollectedToday(float cents) {
    FxStore::SetFloat(M::Key(M::TODAY_GET_CASH_NUMBER, "PayPal"), cents);
  }
};
}  // namespace

TEST_F(Decisions, LimitsComeFirstAndOnlyATotalBelowTheCapPasses) {
  FxPopManager pop(COST_TOTAL, {Rule("global_date_limit", "1000", ""), Rule("event_with_rate", "100")}, "PayPal");
  struct Case {
    float today;
    std::string event;
    std::string reason;
  };
  // At 1500 the unknown event reports the limit, which shows that limits are checked before the
  // event is looked up. 999.5 is still below 1000, so that case gets past the limit and fails on
  // the event instead.
  const Case cases[] = {
      {1000, "Make8PP", "block by GlobalDateLimit todayget:1000 limit:1000"},
      {1500, "Nope", "block by GlobalDateLimit todayget:1500 limit:1000"},
      {999.5f, "Nope", "not found this event pop manager"},
      {999, "Make8PP", ""},
  };
  for (const auto& c : cases) {
    CollectedToday(c.today);
    CanShowResult r = pop.CanShow(c.event);
    EXPECT_EQ(r.reason, c.reason) << c.today;
    EXPECT_EQ(r.canShow, c.reason.empty());
  }
}

// The fields of a refusal hold values that would also suit a real offer, so canShow has to be read
// first.
TEST_F(Decisions, ARefusalCarriesNoOfferAndNoValue) {
  FxPopManager pop(COST_TOTAL, {}, "PayPal");
  CanShowResult r = pop.CanShow("Make8PP");
  EXPECT_FALSE(r.canShow);
  EXPECT_EQ(r.pickCondition, PickCondition::direct);
  EXPECT_EQ(r.cashType, CashType::randomType);
  EXPECT_EQ(r.value, 0);
}

TEST_F(Decisions, RateGatePassesAboutItsShareAndNamesTheDraw) {
  FxPopManager pop(COST_TOTAL, {Rule("event_with_rate", "30")}, "PayPal");
  int shown = 0;
  // A rate of 30 should show about 300 of 1000 events. The standard deviation is about 14.5, so
  // the bounds of 250 and 350 leave more than three of them on each side.
  for (int i = 0; i < 1000; ++i) {
    CanShowResult r = pop.CanShow("Make8PP");
    if (r.canShow) {
      ++shown;
      EXPECT_GE(r.value, 10);
      EXPECT_LT(r.value, 50);
      continue;
    }
    int drawn = -1;
    ASSERT_EQ(std::sscanf(r.reason.c_str(), "block by rate %d 30", &drawn), 1) << r.reason;
    // sscanf would accept extra text after the number; rebuilding the string checks the whole
    // reason.
    EXPECT_EQ(r.reason, "block by rate " + std::to_string(drawn) + " 30");
    // A draw passes when it is below the rate, so refusals start at 30 itself.
    EXPECT_GE(drawn, 30);
    EXPECT_LE(drawn, 99);
  }
  EXPECT_GT(shown, 250);
  EXPECT_LT(shown, 350);
}

TEST_F(Decisions, IntervalSkipsThatManyEventsAfterAShownPopup) {
  // With an interval of 2 the popup shows on calls 1, 4 and 7. The number in each reason is how
  // many events are left to skip, counting the refused one.
  FxPopManager pop(COST_TOTAL, {Rule("event_with_interval", "2")}, "PayPal");
  std::vector<std::string> reasons;
  for (int i = 0; i < 7; ++i) reasons.push_back(pop.CanShow("Make8PP").reason);
  EXPECT_EQ(reasons, (std::vector<std::string>{"", "block by interval 2", "block by interval 1", "", "block by interval 2",
                                               "block by interval 1", ""}));
  // An interval of 0 leaves nothing to skip, so each event passes.
  FxPopManager never(COST_TOTAL, {Rule("event_with_interval", "0")}, "PayPal");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(never.CanShow("Make8PP").canShow);
}

TEST_F(Decisions, AValueRefusalIsCountedAsNotShown) {
  // A fixed 50 under a 50-cent maximum is refused by value; the interval must not start then.
  CashRule brackets{"cost_total", {"0,0.1,0.5", "1,0.1,0.51"}};
  FxPopManager pop(brackets, {Rule("event_with_interval", "3", "Make8PP", PickCondition::direct, "fixed_coin", "50")},
                   "PayPal");
  CanShowResult refused = pop.CanShow("Make8PP");
  EXPECT_EQ(refused.reason, "block by value -1");
  // A balance of 100 cents reaches the second line, whose maximum of 0.51 becomes 51, so the fixed
  // 50 now fits.
  FxStore::SetFloat(M::Key(M::CASH_AMOUNT, "PayPal"), 100);
  CanShowResult shown = pop.CanShow("Make8PP");
  EXPECT_TRUE(shown.canShow);
  EXPECT_EQ(shown.value, 50);
  EXPECT_EQ(shown.cashType, CashType::randomType);
  // The count starts at the full 3 after the popup that was shown. Had the refused call started
  // it, the call before this one would have been blocked.
  EXPECT_EQ(pop.CanShow("Make8PP").reason, "block by interval 3");
}

TEST_F(Decisions, CoolDownWaitsStrictlyLongerThanItsSeconds) {
  ScopedTimeZone zone("UTC0");
  engine::WallClock::Freeze(FxBase::FromTimestamp(1'800'000'000));
  FxPopManager pop(COST_TOTAL, {Rule("event_with_cooldown", "60")}, "PayPal");
  EXPECT_TRUE(pop.CanShow("Make8PP").canShow) << "the first event after start passes";
  engine::WallClock::AdvanceSeconds(60);
  // The reason lists the last popup's time, the cooldown and the current time. Exactly 60 seconds
  // have passed, which is not yet more than 60.
  EXPECT_EQ(pop.CanShow("Make8PP").reason, "block by time 1800000000 60 1800000060");
  engine::WallClock::AdvanceSeconds(1);
  // Passing one second later also shows that the refused call did not restart the cooldown; only a
  // shown popup moves the time.
  EXPECT_TRUE(pop.CanShow("Make8PP").canShow);
  EXPECT_EQ(pop.CanShow("Make8PP").reason, "block by time 1800000061 60 1800000061");
}

TEST_F(Decisions, OfferKindsAndTheHalvingOfDoubleOffers) {
  struct Case {
    PickCondition pick;
    std::string cashRule;
    std::string coinNum;
    int32_t value;
    CashType cashType;
  };
  // Double offers are halved in whole cents: 7 becomes 3 and 49 becomes 24. A coin of 1 becomes 0
  // and still shows, so a shown popup may offer nothing. The kind of cash follows the cash rule:
  // fixed coins count as fixType under random_cost_total and as randomType under cost_total.
  const Case cases[] = {
      {PickCondition::doubleRule, "random_cost_total", "7", 3, CashType::fixType},
      {PickCondition::doubleRule, "random_cost_total", "1", 0, CashType::fixType},  // value checked before halving
      {PickCondition::ad, "random_cost_total", "7", 7, CashType::fixType},
      {PickCondition::nopop, "cost_total", "7", 7, CashType::randomType},
      {PickCondition::doubleRule, "cost_total", "49", 24, CashType::randomType},
  };
  for (const auto& c : cases) {
    FxPopManager pop({c.cashRule, {"0,0.1,0.5"}},
                     {Rule("event_with_rate", "100", "PassPP", c.pick, "fixed_coin", c.coinNum)}, "PayPal");
    CanShowResult r = pop.CanShow("PassPP");
    EXPECT_TRUE(r.canShow) << r.reason;
    EXPECT_EQ(r.pickCondition, c.pick);
    EXPECT_EQ(r.value, c.value) << c.coinNum;
    EXPECT_EQ(r.cashType, c.cashType);
  }
}

TEST_F(Decisions, FixedCoinUnderTheTotalRuleMustStayBelowTheMaximum) {
  // Under cost_total a coin of 50 needs a maximum of at least 51, and -1 marks the refusal. Under
  // random_cost_total the maximum is not applied, so 50 passes even with a limit of 10.
  const std::pair<ValueLimit, CashValue> cases[] = {
      {{"cost_total", 0, 50}, {-1, CashType::randomType}},
      {{"cost_total", 0, 51}, {50, CashType::randomType}},
      {{"random_cost_total", 0, 10}, {50, CashType::fixType}},
  };
  FixedCoinRule fixed(50);
  for (const auto& [limit, expected] : cases) {
    CashValue v = fixed.GetValue(limit);
    EXPECT_EQ(v.value, expected.value) << limit.maxLimit;
    EXPECT_EQ(v.cashType, expected.cashType);
  }
}

TEST_F(Decisions, RandomDrawsStayInTheHalfOpenRangeAndAnEmptyRangeGivesItsMinimum) {
  RandCoinRule rand;
  for (int i = 0; i < 200; ++i) {
    int32_t v = rand.GetValue({"cost_total", 10, 13}).value;
    // The maximum is excluded, so 10, 11 and 12 are the possible values.
    EXPECT_TRUE(v >= 10 && v < 13) << v;
  }
  EXPECT_EQ(rand.GetValue({"cost_total", 40, 40}).value, 40);
  // A reversed range gives its minimum as well, even though 40 lies above the maximum of 5.
  EXPECT_EQ(rand.GetValue({"cost_total", 40, 5}).value, 40);
}

TEST_F(Decisions, TheLaterRuleOfAnEventWinsAndUnknownKindsAreSkipped) {
  // All three rules name the same event. The interval rule replaces the rate rule, and the unknown
  // kind after it is logged without disturbing the gate already set.
  FxPopManager pop(COST_TOTAL,
                   {Rule("event_with_rate", "0"), Rule("event_with_interval", "1"), Rule("event_with_magic", "1")},
                   "PayPal");
  EXPECT_TRUE(pop.CanShow("Make8PP").canShow) << "a rate of 0 would refuse";
  EXPECT_EQ(pop.CanShow("Make8PP").reason, "block by interval 1");
  EXPECT_TRUE(Logged("fx:unknow type of manager"));
  EXPECT_TRUE(Logged("fx:init the popmanager"));
}

TEST_F(Decisions, WithoutAValueRangeTheDecisionRefusesWithItsOwnReason) {
  // Three ways to end up without a range: an unknown cash rule name, no lines at all, and lines
  // that are all unreadable. Each leads to a refusal with a fixed reason and not to an exception.
  const CashRule cases[] = {{"cost_forever", {"0,0.1,0.5"}}, {"cost_total", {}}, {"random_cost_total", {"1,2"}}};
  for (const auto& cashRule : cases) {
    FxPopManager pop(cashRule, {Rule("event_with_interval", "2")}, "PayPal");
    EXPECT_EQ(pop.CanShow("Make8PP").reason, FxPopManager::NO_VALUE_RANGE) << cashRule.name;
  }
}

TEST_F(Decisions, PopRuleNumbersMustBeDecimalIntegers) {
  struct Case {
    PopRule rule;
    bool readable;
  };
  // Surrounding spaces and a sign are accepted, but the whole text must be an integer that fits in
  // int32_t: 2147483648 is one too many, and "6O" ends in a letter. A coin_num is read only for
  // fixed_coin, and an unknown kind's param is not read at all.
  const Case cases[] = {
      {Rule("event_with_rate", " 30 "), true},
      {Rule("event_with_rate", "+30"), true},
      {Rule("global_date_limit", "-5"), true},
      {Rule("event_with_rate", "3.5"), false},
      {Rule("event_with_rate", ""), false},
      {Rule("event_with_interval", "2147483648"), false},
      {Rule("event_with_cooldown", "6O"), false},
      {Rule("event_with_rate", "30", "E", PickCondition::ad, "fixed_coin", "x"), false},
      {Rule("event_with_rate", "30", "E", PickCondition::ad, "rand_coin", "x"), true},  // coin_num unused
      {Rule("event_with_magic", "x"), true},
  };
  for (const auto& c : cases) {
    bool readable = true;
    // The numbers are parsed in the constructor, which throws on a bad one, so building the
    // manager is enough and CanShow is not needed.
    try {
      FxPopManager pop(COST_TOTAL, {c.rule}, "PayPal");
    } catch (const std::exception&) {
      readable = false;
    }
    EXPECT_EQ(readable, c.readable) << c.rule.name << " " << c.rule.param << " " << c.rule.coinNum;
  }
}
