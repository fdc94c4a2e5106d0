// The simulator run as an operator runs it: the program on a configuration, its outputs read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/CommandOutput.h"
#include "support/FileText.h"

namespace {
namespace fs = std::filesystem;

// Gives each test a folder of its own for configurations and outputs, and runs the built simulator
// through the shell. The tests judge it only by its exit status, its printed text and the files it
// writes.
class SimRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel apart.
    dir_ = fs::temp_directory_path() / ("pipmerge-simtest-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder of the same name may be left from a process that was killed before TearDown, and
    // its old outputs must not pass for new ones.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string DefaultConfig() { return std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json"; }

  // The arguments go into the shell line as they stand, without quoting, so a path among them must
  // contain no spaces.
  CommandOutput Sim(const std::string& args) { return Shell(std::string(PIPMERGE_BINARY_DIR) + "/pipmerge-sim " + args); }
  // What a shell command printed on its standard output and error together, and its exit status.
  static CommandOutput Shell(const std::string& script) { return CommandOutput::Of("{ " + script + "; } 2>&1"); }
  // A small run of the default configuration into `out`.
  CommandOutput Run(const std::string& out, const std::string& extra) {
    // 0.04 hours are 144 seconds of play for each of the four players. The seed is fixed, so two
    // runs differ only by what is passed in extra.
    return Sim("--config " + DefaultConfig() + " --players 4 --hours 0.04 --seed 7 --out " + (dir_ / out).string() +
               " " + extra);
  }
  fs::path dir_;
};

TEST_F(SimRunTest, SameSeedGivesTheSameSummaryWhateverTheJobs) {
  ASSERT_EQ(Run("one", "--jobs 1").status, 0);
  ASSERT_EQ(Run("eight", "--jobs 8").status, 0);
  const std::string one = FileText(dir_ / "one" / "summary.json");
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(one, FileText(dir_ / "eight" / "summary.json"));
  EXPECT_EQ(FileText(dir_ / "one" / "players.csv"), FileText(dir_ / "eight" / "players.csv"));
  const auto summary = nlohmann::json::parse(one);
  EXPECT_EQ(summary["run"]["players"], 4);
  EXPECT_EQ(summary["base"]["players"], 4);
  EXPECT_GT(summary["base"]["moves"]["made"].get<int>(), 0);
  EXPECT_TRUE(fs::exists(dir_ / "one" / "cumulative.png"));  // gnuplot comes with the test command's packages
  // Another seed plays other games.
  ASSERT_EQ(Sim("--config " + DefaultConfig() + " --players 4 --hours 0.04 --seed 8 --jobs 2 --out " +
                (dir_ / "other").string())
                .status,
            0);
  EXPECT_NE(FileText(dir_ / "other" / "players.csv"), FileText(dir_ / "one" / "players.csv"));
}

TEST_F(SimRunTest, AConfigurationComparedWithItselfDiffersByNothing) {
  // Both sides play the same configuration with the same seed, so the means and both ends of each
  // interval must be exactly 0, not just close to it.
  ASSERT_EQ(Run("same", "--jobs 4 --compare " + DefaultConfig()).status, 0);
  const auto summary = nlohmann::json::parse(FileText(dir_ / "same" / "summary.json"));
  EXPECT_EQ(summary["base"], summary["other"]);
  for (const auto& [name, difference] : summary["otherMinusBase"].items()) {
    EXPECT_EQ(difference["mean"], 0) << name;
    EXPECT_EQ(difference["low"], 0) << name;
    EXPECT_EQ(difference["high"], 0) << name;
  }
  // Rules out that the differences are 0 merely because no gift was ever offered.
  EXPECT_GT(summary["base"]["giftsOfferedPerHour"]["mean"].get<double>(), 0);
}

// The shipped rules with one cash bracket that pays `dollars` on every gift.
std::string FixedPayConfig(const fs::path& dir, const std::string& name, const std::string& dollars) {
  std::ifstream in(std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json");
  auto rules = nlohmann::json::parse(in);
  // The new list replaces all shipped brackets with a single one: for "0.25" its text is
  // "0,0.25,0.25".
  rules["data"]["totalConfigs"][0]["cash_rule"]["params"] = {"0," + dollars + "," + dollars};
  const fs::path path = dir / name;
  std::ofstream(path) << rules.dump();
  return path.string();
}

// Splits plain comma-separated text and drops the header, so row 0 is the first player. Quoted
// cells are not understood, and an empty cell at the end of a line is lost.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(SimRunTest, WhatAGiftPaysIsWhatThePlayersCollect) {
  const fs::path profile = dir_ / "collector.json";
  // Exchanging gems and redeeming offers are set to 0, so that the cents counted come from gifts
  // alone.
  std::ofstream(profile) << R"({"collectGift": 0.8, "exchangeGems": 0, "redeemOffer": 0})";
  const std::string common = " --players 3 --hours 0.15 --jobs 3 --profile " + profile.string() + " --out ";
  // Nothing to pay: no gift is offered, and the interval is exactly 0.
  ASSERT_EQ(Sim("--config " + FixedPayConfig(dir_, "zero.json", "0") + common + (dir_ / "zero").string()).status, 0);
  const auto zero = nlohmann::json::parse(FileText(dir_ / "zero" / "summary.json"))["base"];
  for (const char* measure : {"centsCollectedPerHour", "giftsOfferedPerHour", "giftsCollectedPerHour"}) {
    EXPECT_EQ(zero[measure]["mean"], 0) << measure;
    EXPECT_EQ(zero[measure]["low"], 0) << measure;
    EXPECT_EQ(zero[measure]["high"], 0) << measure;
  }
  // A quarter on every gift against fifty cents on the same seeds: the same gifts, twice the cents,
  // and every collected popup pays whole quarters.
  ASSERT_EQ(Sim("--config " + FixedPayConfig(dir_, "quarter.json", "0.25") + " --compare " +
                FixedPayConfig(dir_, "half.json", "0.5") + common + (dir_ / "fixed").string())
                .status,
            0);
  const auto rows = CsvRows(FileText(dir_ / "fixed" / "players.csv"));
  // Three players under two configurations: the base rows come first, then the other rows in the
  // same player order, so row i pairs with row i + 3.
  ASSERT_EQ(rows.size(), 6u);
  for (size_t i = 0; i < 3; ++i) {
    const auto& quarter = rows[i];
    const auto& half = rows[i + 3];
    ASSERT_EQ(quarter[0], "base");
    ASSERT_EQ(half[0], "other");
    // Column 3 holds the cents collected and column 6 the number of gifts collected.
    const double cents = std::stod(quarter[3]);
    const int collected = std::stoi(quarter[6]);
    EXPECT_GT(collected, 0);
    EXPECT_EQ(std::fmod(cents, 25), 0) << cents;
    // A lower bound and not an equality, since one popup may pay several quarters: four collected
    // gifts mean at least 100 cents.
    EXPECT_GE(cents, 25.0 * collected);
    EXPECT_EQ(half[6], quarter[6]) << "player " << i;
    // The amount paid must not influence the play, so equal seeds give the same gifts and exactly
    // double the cents.
    EXPECT_EQ(std::stod(half[3]), 2 * cents) << "player " << i;
  }
}

// players.csv as rows of named cells.
std::vector<std::map<std::string, std::string>> CsvTable(const std::string& text) {
  std::istringstream lines(text);
  std::string header;
  std::getline(lines, header);
  std::vector<std::string> names;
  std::istringstream fields(header);
  for (std::string name; std::getline(fields, name, ',');) names.push_back(name);
  std::vector<std::map<std::string, std::string>> table;
  for (const auto& cells : CsvRows(text)) {
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i) row[names[i]] = cells[i];
    table.push_back(row);
  }
  return table;
}

// Each player's row against that player's data directory read on its own: the engine's counters
// in prefs.json, the reviews the rule server stored and the gems in the save, to the cent and gem.
TEST_F(SimRunTest, EveryPlayersFiguresAreTheGamesOwnRecordsToTheCent) {
  const fs::path profile = dir_ / "spender.json";
  std::ofstream(profile) << R"({"collectGift": 1, "watchToEnd": 1, "redeemOffer": 1, "exchangeGems": 1})";
  const CommandOutput run = Sim("--config " + FixedPayConfig(dir_, "dollar.json", "1") +
                                " --players 3 --hours 0.4 --jobs 3 --seed 3 --profile " + profile.string() +
                                " --keep-data " + (dir_ / "kept").string() + " --out " + (dir_ / "out").string());
  ASSERT_EQ(run.status, 0) << run.text;
  const auto rows = CsvTable(FileText(dir_ / "out" / "players.csv"));
  ASSERT_EQ(rows.size(), 3u);
  int cashOuts = 0;
  double exchanged = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE("player " + row.at("player"));
    const fs::path data = dir_ / "kept" / ("base-player-" + row.at("player"));
    const auto prefs = nlohmann::json::parse(FileText(data / "prefs.json"));
    const double balance = prefs.value("FX_SDK_cash_amount_PayPal", 0.0);
    const CommandOutput listing = CommandOutput::Of(std::string(PIPMERGE_BINARY_DIR) + "/pipmerge-rules reviews --db " +
                                                    (data / "rules.db").string() + " 2>/dev/null");
    ASSERT_EQ(listing.status, 0);
    double paid = 0;
    std::vector<double> paidByOffer(4, 0);
    std::string ids;
    for (const std::string& line : listing.Lines()) {
      const auto review = nlohmann::json::parse(line);
      paid += review["item_value"].get<double>();
      paidByOffer[review["item_name"].get<std::string>()[1] - '0'] += review["item_value"].get<double>();
      ids += (ids.empty() ? "" : ",") + review["review_id"].get<std::string>();
    }
    cashOuts += static_cast<int>(listing.Lines().size());
    EXPECT_EQ(prefs.value("FX_SDK_review_ids", ""), ids);
    EXPECT_EQ(std::stod(row.at("centsPaidOut")), paid);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::stod(row.at("centsPaidOffer" + std::to_string(i))), paidByOffer[i]) << i;
    EXPECT_EQ(std::stoi(row.at("reviewsAccepted")), static_cast<int>(listing.Lines().size()));
    EXPECT_EQ(std::stod(row.at("endBalance")), balance);
    EXPECT_EQ(std::stod(row.at("centsCollected")), balance + paid);
    EXPECT_EQ(std::stoi(row.at("collections")), prefs.value("FX_SDK_get_cash_number_PayPal", 0.0));
    double sources = 0;
    for (const char* source : {"gift", "exchange", "event", "other"}) sources += std::stod(row.at(std::string("centsFrom_") + source));
    EXPECT_EQ(sources, balance + paid);
    EXPECT_GT(std::stod(row.at("centsFrom_gift")), 0);
    // A player who takes every gift and watches every video to its end: each gift shown is
    // collected (a press while the popup still opens would be lost), but one left at the end.
    EXPECT_GE(std::stoi(row.at("giftsCollected")), std::stoi(row.at("giftsOffered")) - 1);
    EXPECT_EQ(row.at("videosWatched"), row.at("videosShown"));
    EXPECT_GE(std::stoi(row.at("videosWatched")), std::stoi(row.at("giftsCollected")));
    // Gems: what was earned less what was spent is the balance in the save; the exchange took 500
    // gems for each dollar it paid; the starting 500 came each time the balance stood at 0.
    const double gems = nlohmann::json::parse(FileText(data / "datagame")).at("gem").get<double>();
    EXPECT_EQ(std::stod(row.at("endGems")), gems);
    EXPECT_EQ(std::stod(row.at("gemsEarned")) - std::stod(row.at("gemsSpent")), gems);
    double earned = 0, spent = 0;
    for (const char* source : {"start", "score", "exchange", "powerUp", "engine", "other"}) {
      earned += std::stod(row.at(std::string("gemsEarnedFrom_") + source));
      spent += std::stod(row.at(std::string("gemsSpentOn_") + source));
    }
    EXPECT_EQ(earned, std::stod(row.at("gemsEarned")));
    EXPECT_EQ(spent, std::stod(row.at("gemsSpent")));
    EXPECT_EQ(std::stod(row.at("gemsSpentOn_exchange")), 5 * std::stod(row.at("centsFrom_exchange")));
    exchanged += std::stod(row.at("gemsSpentOn_exchange"));
    const double start = std::stod(row.at("gemsEarnedFrom_start"));
    EXPECT_GE(start, 500);
    EXPECT_EQ(std::fmod(start, 500), 0);
    EXPECT_GT(std::stod(row.at("gemsEarnedFrom_score")), 0);
  }
  EXPECT_GT(cashOuts, 0) << "the run must cash out for the comparison to mean something";
  EXPECT_GT(exchanged, 0) << "the run must exchange gems for the comparison to mean something";
  // Each game over counts once, with the pieces its game took.
  const auto summary = nlohmann::json::parse(FileText(dir_ / "out" / "summary.json"))["base"];
  EXPECT_EQ(summary["gameLength"]["games"], summary["moves"]["gamesOver"]);
  ASSERT_GT(summary["gameLength"]["games"].get<int>(), 0);
  EXPECT_GT(summary["gameLength"]["min"].get<double>(), 10) << summary["gameLength"];
}

// The game's records of one kept player: cents collected (the engine's balance and what the
// stored reviews took) and cents paid out.
struct Records {
  double collected = 0, paid = 0;
};
Records RecordsOf(const fs::path& data) {
  Records r;
  const auto prefs = nlohmann::json::parse(FileText(data / "prefs.json"));
  const CommandOutput listing = CommandOutput::Of(std::string(PIPMERGE_BINARY_DIR) + "/pipmerge-rules reviews --db " +
                                                  (data / "rules.db").string() + " 2>/dev/null");
  for (const std::string& line : listing.Lines()) r.paid += nlohmann::json::parse(line)["item_value"].get<double>();
  r.collected = prefs.value("FX_SDK_cash_amount_PayPal", 0.0) + r.paid;
  return r;
}

// Halving every cash bracket moves the simulator's figures exactly as it moves the game's own
// records on the same seeds, player by player.
TEST_F(SimRunTest, HalvingTheBracketsMovesTheFiguresAsItMovesTheGamesRecords) {
  std::ifstream in(DefaultConfig());
  auto rules = nlohmann::json::parse(in);
  for (auto& bracket : rules["data"]["totalConfigs"][0]["cash_rule"]["params"]) {
    std::istringstream fields(bracket.get<std::string>());
    std::string from, low, high;
    std::getline(fields, from, ',');
    std::getline(fields, low, ',');
    std::getline(fields, high, ',');
    bracket = from + "," + std::to_string(std::stod(low) / 2) + "," + std::to_string(std::stod(high) / 2);
  }
  const fs::path halved = dir_ / "halved.json";
  std::ofstream(halved) << rules.dump();
  const fs::path profile = dir_ / "spender.json";
  std::ofstream(profile) << R"({"collectGift": 1, "watchToEnd": 1, "redeemOffer": 1, "exchangeGems": 1})";
  const CommandOutput run = Sim("--config " + DefaultConfig() + " --compare " + halved.string() +
                                " --players 3 --hours 0.4 --jobs 6 --seed 11 --profile " + profile.string() +
                                " --keep-data " + (dir_ / "kept").string() + " --out " + (dir_ / "out").string());
  ASSERT_EQ(run.status, 0) << run.text;
  const auto rows = CsvTable(FileText(dir_ / "out" / "players.csv"));
  ASSERT_EQ(rows.size(), 6u);
  double collected = 0, paid = 0;
  for (int player = 0; player < 3; ++player) {
    const auto& base = rows[player];
    const auto& other = rows[player + 3];
    ASSERT_EQ(other.at("config"), "other");
    const Records was = RecordsOf(dir_ / "kept" / ("base-player-" + std::to_string(player)));
    const Records is = RecordsOf(dir_ / "kept" / ("other-player-" + std::to_string(player)));
    EXPECT_EQ(std::stod(base.at("centsCollected")), was.collected) << player;
    EXPECT_EQ(std::stod(other.at("centsCollected")), is.collected) << player;
    EXPECT_EQ(std::stod(base.at("centsPaidOut")), was.paid) << player;
    EXPECT_EQ(std::stod(other.at("centsPaidOut")), is.paid) << player;
    collected += is.collected / std::stod(other.at("playedHours")) - was.collected / std::stod(base.at("playedHours"));
    paid += is.paid / std::stod(other.at("playedHours")) - was.paid / std::stod(base.at("playedHours"));
  }
  const auto difference = nlohmann::json::parse(FileText(dir_ / "out" / "summary.json"))["otherMinusBase"];
  // players.csv gives the hours to four decimals: the rates agree to a thousandth.
  EXPECT_NEAR(difference["centsCollectedPerHour"]["mean"].get<double>(), collected / 3, std::fabs(collected / 3) * 1e-3);
  EXPECT_NEAR(difference["centsPaidOutPerHour"]["mean"].get<double>(), paid / 3, std::fabs(paid / 3) * 1e-3);
  EXPECT_LT(difference["centsFromGiftPerHour"]["mean"].get<double>(), 0) << "half the brackets, less from gifts";
}

// Days as a player has them: each session launches the game on the player's data directory and
// quits it, nights move the wall clock, so the engine's day rolls over, its daily limit opens again
// each morning, and the 72-hour processing countdown of a cash-out ends in wall time.
TEST_F(SimRunTest, DaysRollOverSoDailyLimitsResetAndCountdownsEnd) {
  std::ifstream in(DefaultConfig());
  auto rules = nlohmann::json::parse(in);
  auto& rule = rules["data"]["totalConfigs"][0];
  rule["cash_rule"]["params"] = {"0,1,1"};               // a dollar a gift
  rule["pop_rule"][0]["param"] = "300";                  // three dollars a day at most
  rule["item_config"][0]["value"] = "300";               // a first offer of three dollars
  rule["item_config"][0]["item_conditions"][0]["param"] = 1;  // activated by one video
  const fs::path config = dir_ / "daily.json";
  std::ofstream(config) << rules.dump();
  const fs::path profile = dir_ / "daily-player.json";
  std::ofstream(profile) << R"({"collectGift": 1, "watchToEnd": 1, "redeemOffer": 1, "watchActivation": 1,
                                "exchangeGems": 0, "sessionMinutes": 10, "breakMinutes": 150,
                                "sessionsPerDay": 3, "firstHour": 8, "lastHour": 22})";
  const CommandOutput run = Sim("--config " + config.string() + " --players 2 --days 4 --jobs 2 --profile " +
                                profile.string() + " --keep-data " + (dir_ / "kept").string() + " --out " +
                                (dir_ / "out").string());
  ASSERT_EQ(run.status, 0) << run.text;
  const auto summary = nlohmann::json::parse(FileText(dir_ / "out" / "summary.json"));
  EXPECT_EQ(summary["run"]["days"], 4);
  const auto& base = summary["base"];
  // Every day's gifts pay up to the daily limit again (and the gifts offered before it was
  // reached): a limit that never reset would pay nothing after the first day.
  ASSERT_EQ(base["giftCentsByDay"].size(), 4u) << base.dump(1);
  for (const auto& cents : base["giftCentsByDay"]) {
    EXPECT_GE(cents.get<double>(), 300) << base["giftCentsByDay"];
    EXPECT_LE(cents.get<double>(), 500) << base["giftCentsByDay"];
  }
  EXPECT_GE(base["countdownsEnded"].get<int>(), 1);
  EXPECT_GT(base["owedCentsPerPlayer"]["due"]["mean"].get<double>(), 0);
  for (const char* measure : {"centsCollectedPerDay", "giftsOfferedPerDay", "hoursPlayedPerDay"})
    EXPECT_GT(base[measure]["mean"].get<double>(), 0) << measure;
  for (int player = 0; player < 2; ++player) {
    SCOPED_TRACE(player);
    const auto prefs = nlohmann::json::parse(FileText(dir_ / "kept" / ("base-player-" + std::to_string(player)) / "prefs.json"));
    EXPECT_EQ(prefs["FX_SDK_active_day"], 4) << "one more active day at each day's first start";
    EXPECT_EQ(prefs["FX_SDK_last_date"], "2027-01-04");
    EXPECT_GE(prefs["FX_SDK_today_get_cash_number_PayPal"].get<double>(), 300) << "today's cents, the last day's only";
    EXPECT_LE(prefs["FX_SDK_today_get_cash_number_PayPal"].get<double>(), 500) << "today's cents, the last day's only";
  }
}

// Revenue from what the SDK showed at the eCPMs given, the payout for each cent of it over all
// players, and what single players cost; a comparison of two eCPMs on the same seeds.
TEST_F(SimRunTest, RevenueFollowsTheEcpmsAndThePayoutRatioIsPaidOverRevenue) {
  const fs::path profile = dir_ / "spender.json";
  std::ofstream(profile) << R"({"collectGift": 0.5, "watchToEnd": 1, "redeemOffer": 1, "exchangeGems": 1,
                                "ecpmRewarded": 10, "ecpmInterstitial": 6, "ecpmBanner": 0.5})";
  const std::string common = "--config " + FixedPayConfig(dir_, "dollar.json", "1") +
                             " --players 3 --hours 0.3 --jobs 3 --seed 5 --profile " + profile.string();
  ASSERT_EQ(Sim(common + " --out " + (dir_ / "ten").string()).status, 0);
  ASSERT_EQ(Sim(common + " --ecpm-rewarded 20 --ecpm-banner 0 --out " + (dir_ / "twenty").string()).status, 0);
  const auto ten = nlohmann::json::parse(FileText(dir_ / "ten" / "summary.json"));
  const auto twenty = nlohmann::json::parse(FileText(dir_ / "twenty" / "summary.json"));
  EXPECT_EQ(twenty["run"]["ecpm"], nlohmann::json::parse(R"({"rewardedVideo":20.0,"interstitial":6.0,"banner":0.0})"));
  const auto& a = ten["base"];
  const auto& b = twenty["base"];
  EXPECT_GT(a["videosShownPerHour"]["mean"].get<double>(), 0);
  EXPECT_GT(a["bannerSecondsPerHour"]["mean"].get<double>(), 0);
  // A video is a thousandth of the eCPM's dollars: 1 cent at $10; a banner a 30-second impression.
  EXPECT_DOUBLE_EQ(a["revenueCentsFromVideosPerHour"]["mean"].get<double>(), a["videosShownPerHour"]["mean"].get<double>());
  EXPECT_NEAR(a["revenueCentsFromBannersPerHour"]["mean"].get<double>(),
              a["bannerSecondsPerHour"]["mean"].get<double>() / 30 * 0.05, 1e-9);
  EXPECT_DOUBLE_EQ(b["revenueCentsFromVideosPerHour"]["mean"].get<double>(),
                   2 * a["revenueCentsFromVideosPerHour"]["mean"].get<double>());
  EXPECT_EQ(b["revenueCentsFromBannersPerHour"]["mean"], 0);
  EXPECT_EQ(b["revenueCentsFromInterstitialsPerHour"], a["revenueCentsFromInterstitialsPerHour"]);
  // The ratio of sums, read back from the players' rows.
  double paid = 0, revenue = 0;
  std::vector<double> costs;
  for (const auto& row : CsvTable(FileText(dir_ / "ten" / "players.csv"))) {
    paid += std::stod(row.at("centsPaidOut"));
    revenue += std::stod(row.at("revenueCents"));
    costs.push_back(std::stod(row.at("centsPaidOut")));
  }
  ASSERT_GT(revenue, 0);
  EXPECT_NEAR(a["payoutToRevenue"]["mean"].get<double>(), paid / revenue, 1e-3);
  EXPECT_LE(a["payoutToRevenue"]["low"].get<double>(), a["payoutToRevenue"]["mean"].get<double>());
  std::sort(costs.begin(), costs.end());
  EXPECT_EQ(a["costCentsPerPlayer"]["p50"], costs[1]);
  EXPECT_EQ(a["costCentsPerPlayer"]["p99"], costs[2]);
}

// Four players do not divide evenly into three shards, so the merge also has to cope with shards
// of unequal size. The merged summary is compared as text with that of the undivided run.
TEST_F(SimRunTest, ShardsMergeIntoTheSummaryOfOneRun) {
  ASSERT_EQ(Run("whole", "--jobs 2").status, 0);
  ASSERT_EQ(Run("a", "--jobs 2 --shard 1/3").status, 0);
  ASSERT_EQ(Run("b", "--jobs 2 --shard 2/3").status, 0);
  // Merging the first two alone is refused: a player is missing.
  const CommandOutput partial = Sim("merge " + (dir_ / "a").string() + " " + (dir_ / "b").string() + " --out " +
                              (dir_ / "partial").string());
  EXPECT_NE(partial.status, 0);
  // The refusal has to say how many players were expected, so that an operator can see that a
  // shard is absent.
  EXPECT_NE(partial.text.find("of 4 players"), std::string::npos) << partial.text;
  ASSERT_EQ(Run("c", "--jobs 2 --shard 3/3").status, 0);
  const CommandOutput merged = Sim("merge " + (dir_ / "a").string() + " " + (dir_ / "b").string() + " " +
                             (dir_ / "c").string() + " --out " + (dir_ / "merged").string());
  ASSERT_EQ(merged.status, 0) << merged.text;
  EXPECT_EQ(FileText(dir_ / "whole" / "summary.json"), FileText(dir_ / "merged" / "summary.json"));
}

// What a merge refuses: shards of other configuration contents (at the same path), a corrupt
// line (named by file and line, not a crash).
TEST_F(SimRunTest, MergeRefusesShardsOfOtherContentsAndNamesACorruptLine) {
  const fs::path config = dir_ / "rules.json";
  fs::copy_file(DefaultConfig(), config);
  const std::string common = "--config " + config.string() + " --players 2 --hours 0.02 --seed 7 --jobs 2 ";
  ASSERT_EQ(Sim(common + "--shard 1/2 --out " + (dir_ / "a").string()).status, 0);
  ASSERT_EQ(Sim(common + "--shard 2/2 --out " + (dir_ / "b").string()).status, 0);
  const std::string merge = "merge " + (dir_ / "a").string() + " " + (dir_ / "b").string() + " --out ";
  ASSERT_EQ(Sim(merge + (dir_ / "merged").string()).status, 0);
  // The same path, other contents: a shard of another run.
  std::ofstream(config, std::ios::trunc) << FileText(FixedPayConfig(dir_, "other.json", "1"));
  ASSERT_EQ(Sim(common + "--shard 2/2 --out " + (dir_ / "c").string()).status, 0);
  const CommandOutput mixed = Sim("merge " + (dir_ / "a").string() + " " + (dir_ / "c").string() + " --out " +
                                  (dir_ / "never").string());
  EXPECT_EQ(mixed.status, 2);
  EXPECT_NE(mixed.text.find("a shard of another run"), std::string::npos) << mixed.text;
  // A line cut short.
  const fs::path shard = dir_ / "b" / "shard-2-of-2.jsonl";
  const std::string text = FileText(shard);
  std::ofstream(shard, std::ios::trunc) << text.substr(0, text.find('\n') + 1) << "{\"index\": 1, \"con\n";
  const CommandOutput corrupt = Sim(merge + (dir_ / "never").string());
  EXPECT_EQ(corrupt.status, 2);
  EXPECT_NE(corrupt.text.find(shard.string() + ":2: not a player's result"), std::string::npos) << corrupt.text;
  EXPECT_FALSE(fs::exists(dir_ / "never"));
}

// With the balanced rules (exchange offers of 500 to 5,000 gems) a player who exchanges whenever
// the gems buy an offer takes the dearest they buy, not the $1 one each time: the game's own
// count of exchanges against the cents they brought.
TEST_F(SimRunTest, TheBotExchangesForTheDearestOfferItsGemsBuy) {
  const fs::path profile = dir_ / "exchanger.json";
  std::ofstream(profile) << R"({"exchangeGems": 1})";
  const CommandOutput run = Sim("--config " + std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/balanced.json" +
                                " --players 2 --hours 0.3 --seed 3 --jobs 2 --profile " + profile.string() + " --out " +
                                (dir_ / "out").string());
  ASSERT_EQ(run.status, 0) << run.text;
  double exchanges = 0, cents = 0;
  for (const auto& row : CsvTable(FileText(dir_ / "out" / "players.csv"))) {
    exchanges += std::stod(row.at("exchanges"));
    cents += std::stod(row.at("centsFrom_exchange"));
  }
  ASSERT_GT(exchanges, 0);
  EXPECT_GT(cents, 100 * exchanges) << exchanges << " exchanges brought " << cents << " cents";
}

// Sessions of half a minute played without a pause for thought: many a quit comes in the frame in
// which a merge lands and pays its gems, and the save keeps them. The ledger is read after that
// frame, so every player reconciles all the same, and each one's gems are its save's.
TEST_F(SimRunTest, QuitsInTheMidstOfMergesStillReconcile) {
  const fs::path profile = dir_ / "hasty.json";
  std::ofstream(profile) << R"({"thinkSeconds": 0.01, "sessionMinutes": 0.5, "breakMinutes": 1, "sessionsPerDay": 48,
                                "firstHour": 0, "lastHour": 24})";
  const CommandOutput run = Sim("--config " + DefaultConfig() + " --players 6 --hours 0.5 --seed 2 --jobs 6 --profile " +
                                profile.string() + " --keep-data " + (dir_ / "kept").string() + " --out " +
                                (dir_ / "out").string());
  ASSERT_EQ(run.status, 0) << run.text;
  const auto rows = CsvTable(FileText(dir_ / "out" / "players.csv"));
  ASSERT_EQ(rows.size(), 6u);
  for (const auto& row : rows) {
    const fs::path save = dir_ / "kept" / ("base-player-" + row.at("player")) / "datagame";
    EXPECT_EQ(std::stod(row.at("endGems")), nlohmann::json::parse(FileText(save)).at("gem").get<double>()) << row.at("player");
  }
}

// Gems the game never moved, written into each player's save between two sessions, stop the run
// at the reconciliation: exit status 3, each player named with the seed and both numbers (the
// ledger's and the stored balance, which is the kept save's), and no figure written. The same
// run with a command that changes nothing ends well.
TEST_F(SimRunTest, DataTamperedBetweenSessionsStopsTheRunNamingThePlayerTheSeedAndBothNumbers) {
  const fs::path profile = dir_ / "short.json";
  std::ofstream(profile) << R"({"sessionMinutes": 2, "breakMinutes": 5})";
  const std::string common = "--config " + DefaultConfig() + " --players 2 --hours 0.1 --seed 5 --jobs 2 --profile " +
                             profile.string() + " ";
  const CommandOutput untouched = Sim(common + "--after-session 'test -d' --out " + (dir_ / "untouched").string());
  ASSERT_EQ(untouched.status, 0) << untouched.text;
  const fs::path tamper = dir_ / "tamper.sh";
  std::ofstream(tamper) << R"(sed -i -E 's/"gem":[0-9]+/"gem":777777/' "$1/datagame")" << "\n";
  const CommandOutput run = Sim(common + "--after-session 'sh " + tamper.string() + "' --keep-data " +
                                (dir_ / "kept").string() + " --out " + (dir_ / "out").string());
  EXPECT_EQ(run.status, 3) << run.text;
  for (int player = 0; player < 2; ++player) {
    SCOPED_TRACE("player " + std::to_string(player));
    const std::string named = "player " + std::to_string(player) + " (base configuration, seed 5): ";
    const size_t at = run.text.find(named);
    ASSERT_NE(at, std::string::npos) << run.text;
    const std::string line = run.text.substr(at, run.text.find('\n', at) - at);
    long ledger = 0, stored = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + named.size(), "the ledger's gem moves add up to %ld gems", &ledger), 1) << line;
    ASSERT_EQ(std::sscanf(line.c_str() + line.find("the stored gem balance is "), "the stored gem balance is %ld", &stored), 1)
        << line;
    const auto save = nlohmann::json::parse(FileText(dir_ / "kept" / ("base-player-" + std::to_string(player)) / "datagame"));
    EXPECT_EQ(stored, save.at("gem").get<long>());
    EXPECT_NE(ledger, stored);
  }
  EXPECT_FALSE(fs::exists(dir_ / "out" / "summary.json"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "players.csv"));
}

// A configuration with which the cash features never open is said at once, on standard error
// and in summary.json, with the server's answer; an output folder that cannot be written stops
// the run before any player.
TEST_F(SimRunTest, AConfigurationThatNeverOpensWarnsAndAnUnwritableOutStopsAtOnce) {
  std::ifstream in(DefaultConfig());
  auto rules = nlohmann::json::parse(in);
  rules["data"]["totalConfigs"][0]["currency"] = "Gold";
  const fs::path config = dir_ / "gold.json";
  std::ofstream(config) << rules.dump();
  const CommandOutput run =
      Sim("--config " + config.string() + " --players 1 --hours 0.02 --jobs 1 --out " + (dir_ / "gold").string());
  ASSERT_EQ(run.status, 0) << run.text;
  const std::string warning = config.string() + ": the cash features never open with this configuration (it has no "
                              "rules for the currency PayPal); the server answers {";
  EXPECT_NE(run.text.find("pipmerge-sim: warning: " + warning), std::string::npos) << run.text;
  const auto summary = nlohmann::json::parse(FileText(dir_ / "gold" / "summary.json"));
  ASSERT_EQ(summary["run"]["warnings"].size(), 1u);
  EXPECT_EQ(summary["run"]["warnings"][0].get<std::string>().rfind(warning, 0), 0u);
  EXPECT_NE(summary["run"]["warnings"][0].get<std::string>().find("\"currency\":\"Gold\""), std::string::npos);

  const fs::path file = dir_ / "a-file";
  std::ofstream(file) << "not a folder";
  const CommandOutput unwritable = Sim("--config " + DefaultConfig() + " --players 50 --hours 2 --out " + (file / "out").string());
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_NE(unwritable.text.find((file / "out").string() + ": cannot be written"), std::string::npos) << unwritable.text;
  EXPECT_EQ(unwritable.text.find("players"), std::string::npos) << "no player was played:\n" << unwritable.text;
}

TEST_F(SimRunTest, TheBotMakesNoMoreRefusedMovesThanItsErrorRate) {
  for (const double errorRate : {0.0, 0.1}) {
    SCOPED_TRACE(errorRate);
    const fs::path profile = dir_ / "profile.json";
    // The file is truncated because both passes write to the same path.
    std::ofstream(profile, std::ios::trunc) << "{\"errorRate\": " << errorRate << ", \"skill\": 0.5}";
    ASSERT_EQ(Sim("--config " + DefaultConfig() + " --players 3 --hours 0.06 --jobs 3 --profile " + profile.string() +
                  " --out " + (dir_ / "moves").string())
                  .status,
              0);
    const auto moves = nlohmann::json::parse(FileText(dir_ / "moves" / "summary.json"))["base"]["moves"];
    const double made = moves["made"].get<double>(), refused = moves["refused"].get<double>();
    // The share of refused moves means little for a handful of moves, and this also keeps the
    // division below away from zero.
    ASSERT_GT(made, 100);
    // With an error rate of 0 not one refusal is tolerated. At 0.1 the limit is 0.15, which leaves
    // room for chance: 200 moves made allow up to 30 refused.
    if (errorRate == 0) EXPECT_EQ(refused, 0);
    else EXPECT_LE(refused / made, errorRate + 0.05);  // a fumble is refused; a planned move never is
  }
}

TEST_F(SimRunTest, BadInputFailsAtOnceNamingTheFileAndTheReason) {
  const fs::path broken = dir_ / "broken.json";
  std::ofstream(broken) << "{\"PayPal\": [1, 2";
  const fs::path badProfile = dir_ / "profile.json";
  std::ofstream(badProfile) << R"({"skill": 3})";
  const fs::path misspelt = dir_ / "misspelt.json";
  std::ofstream(misspelt) << R"({"skill": 0.5, "colectGift": 1})";
  struct Case {
    std::string args;
    std::string expected;
  };
  const Case cases[] = {
      {"--config " + broken.string(), broken.string()},
      {"--config " + (dir_ / "missing.json").string(), (dir_ / "missing.json").string()},
      {"--config " + DefaultConfig() + " --profile " + badProfile.string(), "\"skill\" must be a number from 0 to 1"},
      {"--config " + DefaultConfig() + " --profile " + misspelt.string(), misspelt.string() + ": unknown key \"colectGift\""},
      {"--config " + DefaultConfig() + " --players 0", "bad value \"0\" for --players"},
      {"--config " + DefaultConfig() + " --days 0", "bad value \"0\" for --days"},
      {"--config " + DefaultConfig() + " --shard 4/3", "bad value \"4/3\" for --shard"},
      {"--players 3", "--config FILE is required"},
  };
  for (const Case& c : cases) {
    const CommandOutput o = Sim(c.args + " --out " + (dir_ / "never").string());
    EXPECT_EQ(o.status, 2) << c.args;
    EXPECT_NE(o.text.find(c.expected), std::string::npos) << c.args << "\n" << o.text;
  }
  EXPECT_FALSE(fs::exists(dir_ / "never"));
}

}  // namespace

// Stopped midway (a kill, Ctrl-C, a closed terminal), the simulator ends its workers and leaves
// no players' data behind in its working folder, which lives in memory on most machines.
TEST_F(SimRunTest, AStoppedRunEndsItsWorkersAndLeavesNoDataBehind) {
  // Passed to the simulator as TMPDIR, so that its working folder is created here, where the test
  // can look for leftovers.
  const fs::path tmp = dir_ / "tmp";
  fs::create_directories(tmp);
  // The shell reports a process ended by a signal as 128 plus the signal number: 15 for TERM gives
  // 143, 2 for INT gives 130 and 1 for HUP gives 129.
  const std::pair<const char*, int> signals[] = {{"TERM", 143}, {"INT", 130}, {"HUP", 129}};
  for (const auto& [signal, status] : signals) {
    SCOPED_TRACE(signal);
    // The run, in a session of its own, is stopped once its first player's data directory
    // exists; afterwards no process may be left in that session (a worker left running would).
    const std::string script = "setsid env TMPDIR=" + tmp.string() + " " + PIPMERGE_BINARY_DIR +
                               "/pipmerge-sim --config " + DefaultConfig() + " --players 30 --hours 2 --jobs 3 --out " +
                               (dir_ / "never").string() + " & sim=$!; for i in $(seq 600); do ls -d " + tmp.string() +
                               "/*/*-player-* >/dev/null 2>&1 && break; sleep 0.05; done; kill -" + signal +
                               " $sim; wait $sim; echo \"status $?\"; pgrep -s $sim | sed 's/^/left running: /'";
    // The script polls up to 600 times, 0.05 s apart, so it waits about 30 s at most for the data
    // directory. The id of the background process is also the id of its session, which lets pgrep
    // find workers after the simulator itself has gone.
    const CommandOutput o = Shell(script);
    EXPECT_NE(o.text.find("stopped before the players were done"), std::string::npos) << o.text;
    EXPECT_NE(o.text.find("status " + std::to_string(status)), std::string::npos) << o.text;
    // The prefix is printed only before a process id that pgrep found, so its absence means that
    // the session is empty.
    EXPECT_EQ(o.text.find("left running"), std::string::npos) << "a worker outlived the run:\n" << o.text;
    EXPECT_TRUE(fs::is_empty(tmp)) << "the working folder was left behind";
    EXPECT_FALSE(fs::exists(dir_ / "never"));
  }
}
