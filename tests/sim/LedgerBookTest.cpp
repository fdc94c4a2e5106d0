// The simulator's book of a player's money over launches, and its reconciliation with the
// engine's counters.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "LedgerBook.h"

namespace {

// A launch's ledger as the driver's state reports it.
nlohmann::json Ledger(double gift, double exchange, double balance, int collections, const std::string& cashOuts,
                      const std::string& reviewIds) {
  // Counts follow from the amounts, one for each source above zero, while `collections` and
  // `reviewIds` are passed separately as the engine's own counters, so a test can make the two
  // sides disagree. The adverts are the same for every launch: three videos shown with two
  // completed, and one interstitial.
  return {{"balance", balance},
          {"collections", collections},
          {"reviewIds", nlohmann::json::parse(reviewIds)},
          {"collected",
           {{"gift", {{"cents", gift}, {"count", gift > 0 ? 1 : 0}}},
            {"exchange", {{"cents", exchange}, {"count", exchange > 0 ? 1 : 0}}},
            {"event", {{"cents", 0}, {"count", 0}}},
            {"other", {{"cents", 0}, {"count", 0}}}}},
          {"cashOuts", nlohmann::json::parse(cashOuts)},
          {"adverts", nlohmann::json::parse(R"([{"kind":"rewardedVideo","placement":"wheel","shown":3,"completed":2},
                                                {"kind":"interstitial","placement":"wheel","shown":1,"completed":1}])")}};
}

// The ledger with the gem balance and its moves: gems from the start and from scoring, gems spent
// on the exchange and on power-ups.
nlohmann::json WithGems(nlohmann::json ledger, double start, double score, double exchange, double powerUp,
                        double balance) {
  // The balance is taken as given and not worked out from the moves, which lets a case hand in one
  // that does not add up.
  ledger["gems"] = balance;
  ledger["gemMoves"] = {{"start", {{"earned", start}, {"spent", 0}}},
                        {"score", {{"earned", score}, {"spent", 0}}},
                        {"exchange", {{"earned", 0}, {"spent", exchange}}},
                        {"powerUp", {{"earned", 0}, {"spent", powerUp}}},
                        {"engine", {{"earned", 0}, {"spent", 0}}},
                        {"other", {{"earned", 0}, {"spent", 0}}}};
  return ledger;
}

// The place of an item in this list is its offer index, so a cash-out of "g1" is booked under
// index 1.
sim::LedgerBook Book() {
  sim::LedgerBook book;
  book.SetOfferItems({"g0", "g1", "g2", "g3"});
  return book;
}

TEST(LedgerBook, FoldsLaunchesAndBooksEachCashOutToItsOffer) {
  sim::LedgerBook book = Book();
  // The figures agree within the launch: 300 + 1000 cents make the 1300 balance, and 500 + 6000 -
  // 5000 gems leave 1500.
  book.Read(WithGems(Ledger(300, 1000, 1300, 2, "[]", "[]"), 500, 6000, 5000, 0, 1500));
  // Closes the first launch before the second ledger, whose sources start from zero again, is
  // read; the totals below need both.
  book.EndLaunch();
  // The second launch starts its own ledger; the engine's counters and the stored gems carry on.
  book.Read(WithGems(Ledger(950, 0, 250, 3, R"([{"reviewId":"r1","item":"g1","itemValue":2000,"cents":2000}])", R"(["r1"])"),
                     0, 2000, 0, 500, 3000));
  sim::PlayerResult r;
  book.Fill(r);
  EXPECT_EQ(r.centsCollected, 2250);
  // The order is gift, exchange, event, other. Gifts are 300 + 950 = 1250 cents, and the exchange
  // comes from the first launch alone.
  EXPECT_EQ(r.centsFrom, (std::vector<double>{1250, 1000, 0, 0}));
  EXPECT_EQ(r.centsPaidOut, 2000);
  EXPECT_EQ(r.offerPaidCents, (std::vector<double>{0, 2000, 0, 0}));
  EXPECT_EQ(r.reviewsAccepted, 1);
  EXPECT_EQ(r.giftsCollected, 2);
  EXPECT_EQ(r.exchanges, 1);
  EXPECT_EQ(r.videosShown, 6);
  EXPECT_EQ(r.videosWatched, 4);
  EXPECT_EQ(r.interstitialsShown, 2);
  // Balances are states and not sums: the last ledger's 250 stands, which is 1300 + 950 - 2000.
  EXPECT_EQ(r.endBalance, 250);
  // Both gem lists run start, score, exchange, powerUp, engine, other. Scoring earns 6000 + 2000,
  // and the 500 at the start is booked once.
  EXPECT_EQ(r.gemsEarnedFrom, (std::vector<double>{500, 8000, 0, 0, 0, 0}));
  EXPECT_EQ(r.gemsSpentOn, (std::vector<double>{0, 0, 5000, 500, 0, 0}));
  EXPECT_EQ(r.gemsEarned, 8500);
  EXPECT_EQ(r.gemsSpent, 5500);
  EXPECT_EQ(r.endGems, 3000);
  EXPECT_TRUE(book.CashedOut(1));
  EXPECT_FALSE(book.CashedOut(0));
  // Everything ties up across both launches: 2250 cents are 250 held plus 2000 paid out, two
  // collections and one more make the engine's 3, and 8500 - 5500 gems leave 3000.
  EXPECT_EQ(book.Reconcile(), "");
}

TEST(LedgerBook, ReconciliationNamesWhatDisagreesWithBothNumbers) {
  struct Case {
    const char* what;
    nlohmann::json ledger;
    std::string expected;  // empty: the book agrees
  };
  const std::string oneCashOut = R"([{"reviewId":"r1","item":"g0","itemValue":1000,"cents":1000}])";
  // The base row balances as 700 + 1000 collected against 700 held plus 1000 paid out. A
  // difference of 0.004 cents passes, a whole cent does not. With the cash-out missing, the review
  // ids disagree too, but only the money is named, so one finding is reported at a time. Rows
  // without gem data are accepted as they are.
  const Case cases[] = {
      {"agreeing", Ledger(700, 1000, 700, 2, oneCashOut, R"(["r1"])"), ""},
      {"to the cent", Ledger(700.004, 1000, 700, 2, oneCashOut, R"(["r1"])"), ""},
      {"a cent too many", Ledger(701, 1000, 700, 2, oneCashOut, R"(["r1"])"),
       "the ledger's sources add up to 1701.00 cents collected, the engine's balance 700.00 plus 1000.00 paid out to "
       "1700.00"},
      {"a cash-out the ledger missed", Ledger(700, 1000, 700, 2, "[]", R"(["r1"])"),
       "the ledger's sources add up to 1700.00 cents collected, the engine's balance 700.00 plus 0.00 paid out to "
       "700.00"},
      {"a collection the ledger missed", Ledger(700, 1000, 700, 3, oneCashOut, R"(["r1"])"),
       "the ledger counts 2 collections, the engine 3"},
      {"another review id", Ledger(700, 1000, 700, 2, oneCashOut, R"(["r2"])"),
       "the ledger holds 1 cash-outs ([\"r1\"]), the engine's review ids are [\"r2\"]"},
      {"gems agreeing", WithGems(Ledger(700, 1000, 700, 2, oneCashOut, R"(["r1"])"), 500, 9000, 5000, 500, 4000), ""},
      {"gems the ledger missed", WithGems(Ledger(700, 1000, 700, 2, oneCashOut, R"(["r1"])"), 500, 9000, 5000, 500, 4100),
       "the ledger's gem moves add up to 4000 gems (9500 earned less 5500 spent), the stored gem balance is 4100"},
  };
  for (const Case& c : cases) {
    // A fresh book for each case keeps totals from carrying over. EndLaunch is not called, so the
    // check has to work on a launch that is still open.
    sim::LedgerBook book = Book();
    book.Read(c.ledger);
    EXPECT_EQ(book.Reconcile(), c.expected) << c.what;
  }
}

}  // namespace
