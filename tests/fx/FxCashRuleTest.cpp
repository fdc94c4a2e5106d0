/*
 * Checks how text lines of a cash rule become brackets of cents, and how a stored balance picks
 * the bracket that bounds the next reward. Lines are parsed when a rule is constructed, PickParam
 * chooses among the results, and GetNextValueLimit feeds it the balance that AddCash has built up
 * in the store. The total and the random rule share one line format but read separate balances.
 */
#include <climits>

#include "FxTestSupport.h"
#include "fx/CostTotalCashRule.h"
#include "fx/FxAchievementManager.h"
#include "fx/FxStore.h"

using fx::CashRule;
using fx::CashType;
using fx::CostTotalCashRule;
using fx::FxAchievementManager;
using fx::FxBase;
using fx::FxStore;
using fx::RandomCostTotalCashRule;
using fx::ValueLimit;

using CashRules = FxTest;
using M = FxAchievementManager;

TEST_F(CashRules, LinesReadAsSinglePrecisionTimesHundredTruncated) {
  struct Case {
    std::string line;
    int32_t minAmount, randMin, randMax;
  };
  const Case cases[] = {
      {"0.53,0.1,0.2", 52, 10, 20},
      {"1.05,2,0.5", 104, 200, 50},
      {" 5 , 0.01 ,0.05,ignored", 500, 1, 5},
      {"+1e1,-0.5,3.", 1000, -50, 300},
  };
  for (const auto& c : cases) {
    // 0.53 is stored as a float just under 0.53, so times 100 it truncates to 52; rounding would
    // give 53.
    CostTotalCashRule rule({"cost_total", {c.line}}, "PayPal");
    ASSERT_EQ(rule.param.size(), 1u) << c.line;
    EXPECT_EQ(rule.param[0].minAmount, c.minAmount) << c.line;
    EXPECT_EQ(rule.param[0].randMin, c.randMin) << c.line;
    EXPECT_EQ(rule.param[0].randMax, c.randMax) << c.line;
  }
}

TEST_F(CashRules, UnreadableLinesAreSkippedWithALogLineAndTheRestKept) {
  const std::vector<std::string> bad = {"1,2", "a,1,2", "1,,2", "inf,1,2", "nan,1,2", "1e10,1,2", "1;2;3", "", "0x1,1,2"};
  std::vector<std::string> lines = bad;
  // The good line sits among the bad ones, so parsing has to carry on after a failure.
  lines.insert(lines.begin() + 3, "5,0.01,0.05");
  FxBase::SetDebug(false);  // the skip is logged whatever the switch says
  CostTotalCashRule rule({"cost_total", lines}, "PayPal");
  ASSERT_EQ(rule.param.size(), 1u);
  EXPECT_EQ(rule.param[0].minAmount, 500);
  int skipped = 0;
  for (auto& l : logLines) skipped += l.starts_with("parse the cash rule with exception:") ? 1 : 0;
  EXPECT_EQ(skipped, static_cast<int>(bad.size()));
}

TEST_F(CashRules, BracketIsTheLastWhoseThresholdTheBalanceHasReached) {
  CostTotalCashRule rule({"cost_total", {"1,0.1,0.5", "5,0.01,0.05", "10,0.001,0.002"}}, "PayPal");
  // Balances below the first threshold, such as -5 or 0, still get the first bracket.
  const std::pair<int32_t, int32_t> cases[] = {{-5, 100}, {0, 100}, {100, 100}, {499, 100}, {500, 500},
                                               {999, 500}, {1000, 1000}, {INT32_MAX, 1000}};
  for (auto [balance, threshold] : cases) EXPECT_EQ(rule.PickParam(balance)->minAmount, threshold) << balance;
  EXPECT_FALSE(CostTotalCashRule({"cost_total", {}}, "PayPal").PickParam(0).has_value());
}

TEST_F(CashRules, EachKindReadsItsOwnBalanceInWholeCents) {
  CashRule table{"", {"0,0.1,0.5", "5,0.01,0.05"}};
  CostTotalCashRule total(table, "PayPal");
  RandomCostTotalCashRule random(table, "PayPal");
  M m;
  // Random cash counts towards both balances: 320 here, below the 500 threshold.
  m.AddCash(320, "PayPal", CashType::randomType);
  ValueLimit first = *total.GetNextValueLimit();
  EXPECT_EQ(first.cashRuleName, "cost_total");
  EXPECT_EQ(first.minLimit, 10);
  EXPECT_EQ(first.maxLimit, 50);
  EXPECT_TRUE(Logged("fx:pick CostTotalCashRule params amount:0[10,50]"));

  // Fixed cash raises the total alone, so the two rules now pick different brackets from the same
  // table.
  m.AddCash(180, "PayPal", CashType::fixType);  // 500 in all, 320 of it random
  EXPECT_EQ(total.GetNextValueLimit()->maxLimit, 5);
  ValueLimit byRandom = *random.GetNextValueLimit();
  EXPECT_EQ(byRandom.cashRuleName, "random_cost_total");
  EXPECT_EQ(byRandom.maxLimit, 50);
  EXPECT_TRUE(Logged("fx:pick RandomCostTotalCashRule params amount:0[10,50]"));

  FxStore::SetFloat(M::Key(M::CASH_AMOUNT, "PayPal"), 499.9f);
  EXPECT_EQ(total.GetNextValueLimit()->maxLimit, 50) << "499.9 cents count as 499";
  // 3e12 does not fit in int32_t, yet it must still rank above the 500 threshold.
  FxStore::SetFloat(M::Key(M::CASH_AMOUNT, "PayPal"), 3e12f);
  EXPECT_EQ(total.GetNextValueLimit()->maxLimit, 5) << "huge balances take the last bracket";
}
