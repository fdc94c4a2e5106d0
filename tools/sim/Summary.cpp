/*
 * Turns the players' results into the run's report: summary.json, players.csv, a text table and a
 * plot. The constructor sorts the results, and the later steps rely on that order. ConfigJson
 * condenses the players of one configuration into means with intervals, ratios and percentiles,
 * and DifferenceJson compares two configurations player by player. ToJson joins these, and Table
 * prints from that same JSON, so both show the same figures. Counts and Measures name the reported
 * figures once for the JSON and the table, and advertising revenue is worked out here from the
 * eCPMs in the run's info.
 */
#include "Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace sim {

namespace {
using Rate = std::function<double(const PlayerResult&)>;

// A player without play time counts as 0 and still takes part in the mean, which keeps the
// division finite.
double PerHour(double value, const PlayerResult& p) { return p.playedHours > 0 ? value / p.playedHours : 0; }
double PerDay(double value, const PlayerResult& p) { return p.activeDays > 0 ? value / p.activeDays : 0; }

// Cents an advertiser pays for what a player saw: eCPMs are dollars per 1,000 impressions, and a
// banner on screen makes one impression each refresh.
double RewardedRevenue(const PlayerResult& p, const Ecpm& e) { return p.videosShown * e.rewarded / 10; }
// Dividing by 10 turns dollars per 1,000 impressions into cents per impression: at 6 dollars, 5
// interstitials bring 5 * 6 / 10 = 3 cents.
double InterstitialRevenue(const PlayerResult& p, const Ecpm& e) { return p.interstitialsShown * e.interstitial / 10; }
double BannerRevenue(const PlayerResult& p, const Ecpm& e) { return p.bannerSeconds / Ecpm::kBannerRefreshSeconds * e.banner / 10; }
double Revenue(const PlayerResult& p, const Ecpm& e) {
  return RewardedRevenue(p, e) + InterstitialRevenue(p, e) + BannerRevenue(p, e);
}

// Cents of cash-outs by stage: accepted by the server (the engine takes them from the balance),
// activated (every activation video watched: owed for good) and due (activated, with the
// processing countdown over too). An order never leaves its stage, so the end's are all there were.
double Accepted(const PlayerResult& p) { return p.centsPaidOut; }
// The player's Owed step puts an activated offer in either owedActivated or owedDue, never in
// both, so the sum counts none twice. With 500 cents still counting down and 1000 due, this is
// 1500 and Due is 1000.
double Activated(const PlayerResult& p) { return p.owedActivated + p.owedDue; }
double Due(const PlayerResult& p) { return p.owedDue; }

// The ratios of cash-outs to revenue, by the stage a cash-out is counted at.
const std::pair<const char*, double (*)(const PlayerResult&)> kRatios[] = {
    {"payoutToRevenue", Accepted}, {"activatedToRevenue", Activated}, {"dueToRevenue", Due}};

// What is counted of each player, reported per hour of play and per day the game was started on.
std::vector<std::pair<std::string, Rate>> Counts(const Ecpm& e) {
  // The names become JSON keys and table labels once Measures has added its suffix. The revenue
  // entries copy `e`, so they do not depend on the caller's object afterwards. The numbered
  // entries pick fixed positions of centsFrom, gemsEarnedFrom and gemsSpentOn: reordering those
  // arrays means changing the numbers here too.
  return {
      {"centsCollected", [](const PlayerResult& p) { return p.centsCollected; }},
      {"centsPaidOut", [](const PlayerResult& p) { return p.centsPaidOut; }},
      {"centsActivated", Activated},
      {"centsDue", Due},
      {"revenueCents", [e](const PlayerResult& p) { return Revenue(p, e); }},
      {"revenueCentsFromVideos", [e](const PlayerResult& p) { return RewardedRevenue(p, e); }},
      {"revenueCentsFromInterstitials", [e](const PlayerResult& p) { return InterstitialRevenue(p, e); }},
      {"revenueCentsFromBanners", [e](const PlayerResult& p) { return BannerRevenue(p, e); }},
      {"placements", [](const PlayerResult& p) { return p.moves - p.movesRefused; }},
      {"giftsOffered", [](const PlayerResult& p) { return p.giftsOffered; }},
      {"giftsCollected", [](const PlayerResult& p) { return p.giftsCollected; }},
      {"exchanges", [](const PlayerResult& p) { return p.exchanges; }},
      {"videosWatched", [](const PlayerResult& p) { return p.videosWatched; }},
      {"videosShown", [](const PlayerResult& p) { return p.videosShown; }},
      {"interstitialsShown", [](const PlayerResult& p) { return p.interstitialsShown; }},
      {"bannerSeconds", [](const PlayerResult& p) { return p.bannerSeconds; }},
      {"centsFromGift", [](const PlayerResult& p) { return p.centsFrom[0]; }},
      {"centsFromExchange", [](const PlayerResult& p) { return p.centsFrom[1]; }},
      {"centsFromEvent", [](const PlayerResult& p) { return p.centsFrom[2]; }},
      {"centsFromOther", [](const PlayerResult& p) { return p.centsFrom[3]; }},
      {"gemsEarned", [](const PlayerResult& p) { return p.gemsEarned; }},
      {"gemsSpent", [](const PlayerResult& p) { return p.gemsSpent; }},
      {"gemsFromScore", [](const PlayerResult& p) { return p.gemsEarnedFrom[1]; }},
      {"gemsOnExchange", [](const PlayerResult& p) { return p.gemsSpentOn[2]; }},
      {"gemsOnPowerUps", [](const PlayerResult& p) { return p.gemsSpentOn[3]; }},
  };
}

// The measures reported per configuration, each a per-player value averaged across players.
std::vector<std::pair<std::string, Rate>> Measures(const Ecpm& e) {
  // The order built here is the order of the JSON members and of the table's rows: the hourly
  // figures, then the daily ones, then the hours played.
  std::vector<std::pair<std::string, Rate>> all;
  const auto counts = Counts(e);
  // `count = count` copies the function into the new one. `counts` is gone when this method
  // returns, so a reference to it would dangle.
  for (const auto& [name, count] : counts)
    all.push_back({name + "PerHour", [count = count](const PlayerResult& p) { return PerHour(count(p), p); }});
  for (const auto& [name, count] : counts)
    all.push_back({name + "PerDay", [count = count](const PlayerResult& p) { return PerDay(count(p), p); }});
  all.push_back({"hoursPlayedPerDay", [](const PlayerResult& p) { return PerDay(p.playedHours, p); }});
  return all;
}

// Cents of cash-outs (`paidOf`) for each cent of advertising revenue, over all players (a ratio
// of sums), with its 95 % interval by the delta method. Each player's part of it, linearised, is
// what a comparison takes the difference of.
std::vector<double> RatioParts(const std::vector<PlayerResult>& players, const Ecpm& e,
                               double (*paidOf)(const PlayerResult&), double& ratio) {
  // A ratio of sums lets a player with more revenue weigh more, and one without revenue does no
  // harm. Example: two players paid 2 and 6 cents on 10 cents of revenue each give 8 / 20 = 0.4.
  // With a mean revenue of 10 their parts are (2 - 4) / 10 = -0.2 and (6 - 4) / 10 = 0.2.
  double paid = 0, revenue = 0;
  for (const auto& p : players) {
    paid += paidOf(p);
    revenue += Revenue(p, e);
  }
  // Without any revenue the ratio and the parts are all 0 instead of a division by zero.
  ratio = revenue > 0 ? paid / revenue : 0;
  const double meanRevenue = players.empty() ? 0 : revenue / players.size();
  std::vector<double> parts;
  // The parts add up to zero apart from rounding, so their mean says nothing about the ratio.
  // Callers take the ratio from the out parameter and use the parts for the interval's width
  // alone.
  for (const auto& p : players) parts.push_back(meanRevenue > 0 ? (paidOf(p) - ratio * Revenue(p, e)) / meanRevenue : 0);
  return parts;
}

// The interval is symmetric and is not clipped, so `low` can fall below zero even for a figure
// that itself cannot.
nlohmann::ordered_json EstimateJson(const Estimate& e) {
  return {{"mean", e.mean}, {"low", e.mean - e.halfWidth}, {"high", e.mean + e.halfWidth}};
}

std::vector<double> Values(const std::vector<PlayerResult>& players, const Rate& rate) {
  std::vector<double> v;
  for (const auto& p : players) v.push_back(rate(p));
  return v;
}

// Takes its own copy because it sorts. There must be at least one value, which both callers check
// first. 1, 4, 7 gives 4, and 1, 3, 4, 9 gives 3.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The table's labels are padded to this width, the longest ("revenueCentsFromInterstitialsPerHour")
// with room to spare, so every figure stands apart from its label.
constexpr size_t kLabelWidth = 40;

// Fixed-point digits, where a stream's default format would turn to exponents for very large or
// small values.
std::string Fixed(double v, int digits = 2) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
  return buffer;
}
}  // namespace

// ordered_json keeps the order of insertion, so the order of these statements is the layout of the
// "run" object. Members left out when empty must be read with a default in FromJson; the others
// are required there.
nlohmann::ordered_json RunInfo::ToJson() const {
  nlohmann::ordered_json j{{"config", config}, {"profile", profile}, {"players", players},
                           {"hours", hours},   {"days", days},       {"seed", seed}};
  if (!compare.empty()) j["compare"] = compare;
  j["ecpm"] = {{"rewardedVideo", ecpm.rewarded}, {"interstitial", ecpm.interstitial}, {"banner", ecpm.banner}};
  j["configDigest"] = configDigest;
  if (!compare.empty()) j["compareDigest"] = compareDigest;
  j["profileDigest"] = profileDigest;
  if (!afterSession.empty()) j["afterSession"] = afterSession;
  if (!warnings.empty()) j["warnings"] = warnings;
  return j;
}

// Drops the two configuration names but keeps their digests, so runs that differ only in those
// names give equal JSON. Whatever else ToJson writes still counts, including the profile's name,
// the seed, the eCPMs and the warnings.
nlohmann::ordered_json RunInfo::Identity() const {
  nlohmann::ordered_json j = ToJson();
  j.erase("config");
  j.erase("compare");
  return j;
}

// Reads what ToJson writes. at() throws when a required member is missing, and get() throws on a
// wrong type, so a caller must be ready for nlohmann's exceptions.
RunInfo RunInfo::FromJson(const nlohmann::json& j) {
  RunInfo r;
  r.config = j.at("config").get<std::string>();
  // Absent means that no second configuration was played, which the rest of this class tests as an
  // empty `compare`.
  r.compare = j.value("compare", "");
  r.profile = j.at("profile").get<std::string>();
  r.players = j.at("players").get<int>();
  r.hours = j.at("hours").get<double>();
  r.days = j.at("days").get<double>();
  r.seed = j.at("seed").get<uint64_t>();
  r.ecpm = {j.at("ecpm").at("rewardedVideo").get<double>(), j.at("ecpm").at("interstitial").get<double>(),
            j.at("ecpm").at("banner").get<double>()};
  r.configDigest = j.at("configDigest").get<std::string>();
  r.compareDigest = j.value("compareDigest", "");
  r.profileDigest = j.at("profileDigest").get<std::string>();
  r.afterSession = j.value("afterSession", "");
  r.warnings = j.value("warnings", std::vector<std::string>{});
  return r;
}

Summary::Summary(RunInfo info, std::vector<PlayerResult> results) : info_(std::move(info)), results_(std::move(results)) {
  // Sums in one order whatever order the workers finished in, so the figures repeat to the bit.
  std::sort(results_.begin(), results_.end(), [](const PlayerResult& a, const PlayerResult& b) {
    // By tag, then by player number. DifferenceJson pairs players by position and needs both
    // groups in the same order; it also puts "base" ahead of "other" in the CSV.
    return a.configTag != b.configTag ? a.configTag < b.configTag : a.index < b.index;
  });
}

// The mean with the half width of its 95 % interval, by the normal approximation. No values give a
// default Estimate.
Estimate Summary::Mean(const std::vector<double>& values) {
  Estimate e;
  const size_t n = values.size();
  if (n == 0) return e;
  double sum = 0;
  for (double v : values) sum += v;
  e.mean = sum / n;
  // A single value shows no spread, and the n - 1 below would be zero; the half width keeps its
  // default.
  if (n < 2) return e;
  double squares = 0;
  for (double v : values) squares += (v - e.mean) * (v - e.mean);
  // Dividing by n - 1 gives the sample variance, and by n again the squared standard error. For 1,
  // 2, 3 the squares sum to 2, so the half width is 1.96 * sqrt(2 / 2 / 3), about 1.13.
  e.halfWidth = 1.96 * std::sqrt(squares / (n - 1) / n);
  return e;
}

// Returns copies in the sorted order; a tag that no result carries gives an empty list.
std::vector<PlayerResult> Summary::Of(const std::string& tag) const {
  std::vector<PlayerResult> out;
  for (const auto& p : results_)
    if (p.configTag == tag) out.push_back(p);
  return out;
}

// One configuration's part of the summary. The keys written here are the ones Table looks up, so
// renaming one means changing it there as well. An empty list of players is allowed: the offers
// stay an empty array and the cost percentiles are 0.
nlohmann::ordered_json Summary::ConfigJson(const std::vector<PlayerResult>& players) const {
  nlohmann::ordered_json j;
  j["players"] = players.size();
  for (const auto& [name, rate] : Measures(info_.ecpm)) j[name] = EstimateJson(Mean(Values(players, rate)));
  nlohmann::ordered_json offers = nlohmann::ordered_json::array();
  // The first player's count stands for everyone, so the others' lists must be as long; a Session
  // sizes them all to kOfferCount. With no players the loop does not run, which also keeps the
  // shares below from dividing by zero.
  const size_t offerCount = players.empty() ? 0 : players.front().offerReachedHours.size();
  for (size_t i = 0; i < offerCount; ++i) {
    // A negative hour marks an offer the player did not reach. Such players count in the share but
    // not in the median.
    std::vector<double> reached;
    for (const auto& p : players)
      if (p.offerReachedHours[i] >= 0) reached.push_back(p.offerReachedHours[i]);
    size_t cashedOut = 0;
    for (const auto& p : players) cashedOut += i < p.offerPaidCents.size() && p.offerPaidCents[i] > 0;
    nlohmann::ordered_json offer{{"offer", i},
                                 {"shareReached", static_cast<double>(reached.size()) / players.size()},
                                 {"shareCashedOut", static_cast<double>(cashedOut) / players.size()}};
    // Null when nobody reached the offer, since 0 would read as reached at once. Table leaves the
    // median out on null.
    offer["medianHoursToReach"] = reached.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(Median(reached));
    offers.push_back(offer);
  }
  j["offers"] = offers;
  int sent = 0, accepted = 0, refused = 0, moves = 0, refusedMoves = 0, games = 0;
  for (const auto& p : players) {
    sent += p.reviewsSent;
    accepted += p.reviewsAccepted;
    refused += p.reviewsRefused;
    moves += p.moves;
    refusedMoves += p.movesRefused;
    games += p.games;
  }
  j["reviews"] = {{"sent", sent}, {"accepted", accepted}, {"refused", refused}};
  for (const auto& [name, paidOf] : kRatios) {
    double ratio = 0;
    // Only the width is taken from the parts; the ratio itself is the centre of the interval.
    const Estimate spread = Mean(RatioParts(players, info_.ecpm, paidOf, ratio));
    j[name] = EstimateJson({ratio, spread.halfWidth});
  }
  // What single players cost: cents their accepted cash-outs took.
  std::vector<double> costs = Values(players, [](const PlayerResult& p) { return p.centsPaidOut; });
  std::sort(costs.begin(), costs.end());
  // Takes an actual player's cost, without interpolating. With 10 players, p50 is index 5, the
  // sixth smallest, and p90 and p99 both land on index 9. The min keeps a share of 1 inside the
  // list.
  auto percentile = [&](double share) {
    return costs.empty() ? 0.0 : costs[std::min(costs.size() - 1, static_cast<size_t>(share * costs.size()))];
  };
  j["costCentsPerPlayer"] = {{"p50", percentile(0.5)}, {"p90", percentile(0.9)}, {"p99", percentile(0.99)}};
  // What the players are owed at the end, by stage, and the processing countdowns seen over.
  j["owedCentsPerPlayer"] = {
      {"accepted", EstimateJson(Mean(Values(players, [](const PlayerResult& p) { return p.owedAccepted; })))},
      {"activated", EstimateJson(Mean(Values(players, [](const PlayerResult& p) { return p.owedActivated; })))},
      {"due", EstimateJson(Mean(Values(players, [](const PlayerResult& p) { return p.owedDue; })))}};
  int countdowns = 0;
  size_t days = 0;
  for (const auto& p : players) {
    countdowns += p.countdownsEnded;
    days = std::max(days, p.giftCentsByDay.size());
  }
  j["countdownsEnded"] = countdowns;
  // Day by day of the wall clock: the mean cents a player collected from gifts.
  nlohmann::ordered_json byDay = nlohmann::ordered_json::array();
  // Runs to the longest record of any player. One whose record ends sooner counts as 0 for the
  // later days, so each day's mean is over all players.
  for (size_t d = 0; d < days; ++d)
    byDay.push_back(Mean(Values(players, [d](const PlayerResult& p) {
                      return d < p.giftCentsByDay.size() ? p.giftCentsByDay[d] : 0;
                    })).mean);
  j["giftCentsByDay"] = byDay;
  j["moves"] = {{"made", moves}, {"refused", refusedMoves}, {"gamesOver", games}};
  // How long the games that ended lasted, in pieces placed, over every player's games.
  std::vector<double> lengths;
  // Games are pooled, so a player who finished many weighs more than one who finished few.
  for (const auto& p : players) lengths.insert(lengths.end(), p.gameLengths.begin(), p.gameLengths.end());
  std::sort(lengths.begin(), lengths.end());
  nlohmann::ordered_json length{{"games", lengths.size()}};
  // With no finished game just the count of 0 is written; Table checks for "median" before it
  // prints this line.
  if (!lengths.empty()) {
    auto at = [&](double share) { return lengths[std::min(lengths.size() - 1, static_cast<size_t>(share * lengths.size()))]; };
    length["min"] = lengths.front();
    length["p10"] = at(0.1);
    length["median"] = Median(lengths);
    length["p90"] = at(0.9);
    length["max"] = lengths.back();
  }
  j["gameLength"] = length;
  return j;
}

nlohmann::ordered_json Summary::DifferenceJson(const std::vector<PlayerResult>& base,
                                               const std::vector<PlayerResult>& other) const {
  // The same seeds play both configurations, so the differences are taken player by player.
  nlohmann::ordered_json j;
  for (const auto& [name, rate] : Measures(info_.ecpm)) {
    std::vector<double> d;
    // Taking the difference within a pair removes what the two runs of a player share, which
    // narrows the interval. Position stands for the player here, so both lists must hold the same
    // player numbers; extra players at the end of the longer list are left out.
    for (size_t i = 0; i < std::min(base.size(), other.size()); ++i) d.push_back(rate(other[i]) - rate(base[i]));
    j[name] = EstimateJson(Mean(d));
  }
  for (const auto& [name, paidOf] : kRatios) {
    double baseRatio = 0, otherRatio = 0;
    const auto baseParts = RatioParts(base, info_.ecpm, paidOf, baseRatio);
    const auto otherParts = RatioParts(other, info_.ecpm, paidOf, otherRatio);
    std::vector<double> d;
    for (size_t i = 0; i < std::min(baseParts.size(), otherParts.size()); ++i) d.push_back(otherParts[i] - baseParts[i]);
    // The centre is the difference of the two overall ratios, for example 0.5 - 0.4 = 0.1. The
    // paired parts supply the width alone, as their own mean is about zero.
    j[name] = EstimateJson({otherRatio - baseRatio, Mean(d).halfWidth});
  }
  return j;
}

nlohmann::ordered_json Summary::ToJson() const {
  nlohmann::ordered_json j{{"run", info_.ToJson()}, {"base", ConfigJson(Of("base"))}};
  // "other" and "otherMinusBase" exist only when a second configuration was named; Table tests for
  // "other" before it reads either.
  if (!info_.compare.empty()) {
    j["other"] = ConfigJson(Of("other"));
    j["otherMinusBase"] = DifferenceJson(Of("base"), Of("other"));
  }
  return j;
}

std::string Summary::Table() const {
  std::ostringstream out;
  const nlohmann::ordered_json j = ToJson();
  // Works for anything EstimateJson made, as it reads mean, low and high. A label longer than the
  // column gets no padding.
  auto row = [&](const std::string& label, const nlohmann::ordered_json& e) {
    out << "  " << label;
    for (size_t pad = label.size(); pad < kLabelWidth; ++pad) out << ' ';
    out << Fixed(e["mean"].get<double>()) << "  (95% " << Fixed(e["low"].get<double>()) << " .. "
        << Fixed(e["high"].get<double>()) << ")\n";
  };
  auto block = [&](const std::string& title, const nlohmann::ordered_json& c) {
    out << title << ": " << c["players"].get<size_t>() << " players x ";
    // Zero means that limit was not set. 2 hours and 3 days print as "2 h, 3 days", 3 days alone
    // as "3 days".
    if (info_.hours > 0) out << info_.hours << " h" << (info_.days > 0 ? ", " : "");
    if (info_.days > 0) out << info_.days << " days";
    out << "\n";
    // Measures serves here for its names and their order; the figures were worked out in ToJson.
    for (const auto& [name, rate] : Measures(info_.ecpm)) row(name, c[name]);
    for (const auto& offer : c["offers"]) {
      out << "  offer " << offer["offer"].get<int>() << " reached by " << Fixed(offer["shareReached"].get<double>() * 100, 1)
          << "%";
      if (!offer["medianHoursToReach"].is_null())
        out << ", median " << Fixed(offer["medianHoursToReach"].get<double>()) << " h";
      out << "\n";
    }
    if (const auto& length = c["gameLength"]; length.contains("median"))
      out << "  game length (pieces placed): median " << length["median"] << ", p10 " << length["p10"] << ", p90 "
          << length["p90"] << " over " << length["games"] << " games\n";
    for (const auto& [name, paidOf] : kRatios) row(name, c[name]);
    out << "  cost per player (cents): p50 " << Fixed(c["costCentsPerPlayer"]["p50"].get<double>(), 0) << ", p90 "
        << Fixed(c["costCentsPerPlayer"]["p90"].get<double>(), 0) << ", p99 "
        << Fixed(c["costCentsPerPlayer"]["p99"].get<double>(), 0) << "\n";
    out << "  reviews sent " << c["reviews"]["sent"] << ", accepted " << c["reviews"]["accepted"] << ", refused "
        << c["reviews"]["refused"] << "\n";
  };
  block(info_.config, j["base"]);
  if (j.contains("other")) {
    block(info_.compare, j["other"]);
    // A positive figure means that the compared configuration is the higher one.
    out << "difference (" << info_.compare << " - " << info_.config << "), per player:\n";
    for (const auto& [name, rate] : Measures(info_.ecpm)) row(name, j["otherMinusBase"][name]);
    for (const auto& [name, paidOf] : kRatios) row(name, j["otherMinusBase"][name]);
  }
  return out.str();
}

// One line per player and configuration, in the sorted order. The header and the rows are written
// separately, so a new column has to go in the same place in both. Nothing is quoted, so tags and
// source names must be free of commas.
std::string Summary::PlayersCsv() const {
  std::ostringstream out;
  out << "config,player,playedHours,centsCollected,centsPaidOut,giftsOffered,giftsCollected,videosWatched,"
         "reviewsSent,reviewsAccepted,reviewsRefused,moves,movesRefused,games";
  // These names head the values of centsFrom by position, so both arrays need the same length and
  // order; the gem sources below work the same way for two arrays.
  for (const char* source : kCashSources) out << ",centsFrom_" << source;
  for (int i = 0; i < kOfferCount; ++i) out << ",centsPaidOffer" << i;
  out << ",collections,endBalance,videosShown,interstitialsShown,bannerSeconds,revenueCents,activeDays";
  for (const char* source : kGemSources) out << ",gemsEarnedFrom_" << source;
  for (const char* source : kGemSources) out << ",gemsSpentOn_" << source;
  out << ",gemsEarned,gemsSpent,endGems,exchanges\n";
  for (const auto& p : results_) {
    out << p.configTag << ',' << p.index << ',' << Fixed(p.playedHours, 4) << ',' << Fixed(p.centsCollected) << ','
        << Fixed(p.centsPaidOut) << ',' << p.giftsOffered << ',' << p.giftsCollected << ',' << p.videosWatched << ','
        << p.reviewsSent << ',' << p.reviewsAccepted << ',' << p.reviewsRefused << ',' << p.moves << ','
        << p.movesRefused << ',' << p.games;
    for (double cents : p.centsFrom) out << ',' << Fixed(cents);
    // A player with a shorter list gets 0 for the rest, so that the number of columns stays the
    // same.
    for (int i = 0; i < kOfferCount; ++i) out << ',' << Fixed(i < static_cast<int>(p.offerPaidCents.size()) ? p.offerPaidCents[i] : 0);
    out << ',' << p.collections << ',' << Fixed(p.endBalance) << ',' << p.videosShown << ',' << p.interstitialsShown
        << ',' << Fixed(p.bannerSeconds, 3) << ',' << Fixed(Revenue(p, info_.ecpm), 4) << ',' << p.activeDays;
    for (double gems : p.gemsEarnedFrom) out << ',' << Fixed(gems, 0);
    for (double gems : p.gemsSpentOn) out << ',' << Fixed(gems, 0);
    out << ',' << Fixed(p.gemsEarned, 0) << ',' << Fixed(p.gemsSpent, 0) << ',' << Fixed(p.endGems, 0) << ','
        << p.exchanges << '\n';
  }
  return out.str();
}

bool Summary::Write(const std::string& dir, std::string& error) const {
  std::error_code ec;
  // A failure is not reported at this point: the first file then cannot be opened, and `error`
  // names that file.
  std::filesystem::create_directories(dir, ec);
  // Both texts are built before either file is opened, so an exception while building them leaves
  // earlier files untouched.
  const std::pair<std::string, std::string> files[] = {{"summary.json", ToJson().dump(2) + "\n"},
                                                       {"players.csv", PlayersCsv()}};
  for (const auto& [name, text] : files) {
    std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      error = (std::filesystem::path(dir) / name).string() + ": cannot be written";
      return false;
    }
  }
  // The plot is an extra: its result is ignored, so a machine without gnuplot still gets its
  // summary and a true result.
  Plot(dir);
  return true;
}

// Writes a data file and a script, runs gnuplot on them to make cumulative.png, then removes both.
// True only when gnuplot started and exited with 0.
bool Summary::Plot(const std::string& dir) const {
  // gnuplot runs in the output folder on file names of our own, so no path reaches its script.
  const std::filesystem::path folder(dir);
  std::ofstream out(folder / "cumulative.dat");
  const std::vector<std::string> tags = info_.compare.empty() ? std::vector<std::string>{"base"}
                                                              : std::vector<std::string>{"base", "other"};
  for (const auto& tag : tags) {
    const auto players = Of(tag);
    size_t points = 0;
    for (const auto& p : players) points = std::max(points, p.curve.size());
    // The line with # is a comment to gnuplot, and "0 0" starts the curve at the origin, since the
    // recorded points begin one step later.
    out << "# " << tag << "\n0 0\n";
    for (size_t i = 0; i < points; ++i) {
      std::vector<double> at;  // a player who played less stays at their last figure
      // For example, a curve of 5 points gives its fifth value for i = 5 and beyond, and an empty
      // one gives 0.
      for (const auto& p : players) at.push_back(p.curve.empty() ? 0 : p.curve[std::min(i, p.curve.size() - 1)]);
      // The 0.1 must equal kCurveStepHours in SimPlayer.cpp, the spacing the points were recorded
      // at: i = 0 is the point at 0.1 hours.
      out << Fixed((i + 1) * 0.1, 1) << ' ' << Fixed(Mean(at).mean) << '\n';
    }
    // Two blank lines end a data set for gnuplot. The script's "index 0" and "index 1" count these
    // sets, so they follow the order of `tags`.
    out << "\n\n";
  }
  // Closing flushes the data, which gnuplot must find complete; the script is closed before the
  // spawn for the same reason.
  out.close();
  auto title = [](std::string name) {
    name = std::filesystem::path(name).filename().string();
    std::string quoted;
    // Inside single quotes gnuplot reads a doubled quote as one, so it's.json becomes it''s.json
    // and does not end the title early.
    for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted;
  };
  std::ofstream gp(folder / "cumulative.gp");
  gp << "set terminal pngcairo size 900,540\nset output 'cumulative.png'\n"
     << "set title 'Cumulative cents collected per player'\nset xlabel 'hours of play'\nset ylabel 'cents'\n"
     << "set key left top\nplot 'cumulative.dat' index 0 with lines lw 2 title '" << title(info_.config) << "'";
  // An empty file name tells gnuplot to use the previous one again.
  if (tags.size() > 1) gp << ", '' index 1 with lines lw 2 title '" << title(info_.compare) << "'";
  gp << "\n";
  gp.close();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Changes the folder in the child alone, so this process keeps its working directory, and the
  // relative names in the script resolve in the output folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // Keeps gnuplot's messages out of the simulator's own output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char program[] = "gnuplot", script[] = "cumulative.gp";
  char* argv[] = {program, script, nullptr};
  pid_t pid = 0;
  bool ok = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // waitpid runs only after a successful spawn, when `pid` is a real child. Waiting also has to
  // come before the removal below, as gnuplot reads both files while it runs.
  ok = ok && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::filesystem::remove(folder / "cumulative.gp");
  std::filesystem::remove(folder / "cumulative.dat");
  return ok;
}

}  // namespace sim
