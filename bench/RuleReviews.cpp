// Cash-out reviews stored per second by `pipmerge-rules` at 64 keep-alive connections per
// process, each review distinct (so none is a replay) and answered only once durable; the rows
// are counted afterwards, and "lost" is the accepted reviews the store does not hold. Each
// round of the server is followed by a round of its anchor on the same store, so that both see
// the same disk and the same load and "ratio" (the server's rate over the anchor's) holds
// however busy the machine is:
// - SQLite, one process; the anchor is a minimal program with the server's settings (write-
//   ahead log, a sync at every commit) writing rows of the same shape into the same file, 64
//   to a transaction.
// - PostgreSQL (fsync on), one process and two; the anchor is pgbench on the same cluster,
//   64 clients each inserting one row into the same table per transaction.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/WorkCheck.h"
#include "server/Signature.h"
#include "server/SqlConnection.h"
#include "support/CommandOutput.h"
#include "support/PostgresCluster.h"
#include "support/RulesProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* KEY = "benchkeyqwertyuiop";
constexpr int CONNECTIONS = 64;
constexpr int PER_CONNECTION = 400;
constexpr int ANCHOR_ROWS_A_COMMIT = 64;
constexpr const char* INSERT =
    "INSERT INTO reviews (review_id, received_ms, received_day, game_id, pn, puid, idfa, currency, system, amount,"
    " paypal_account, email, item_name, item_value, config_version, body, replay_key)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)";

// The amount is what makes each body distinct. It also picks the player, so 997 players share the
// load: amounts 1000 and 1997 both belong to bench-3.
std::string ReviewBody(int64_t amount) {
  const nlohmann::ordered_json body{
      {"game_id", "gamdid"}, {"pn", "com.pipmerge.game"}, {"puid", "bench-" + std::to_string(amount % 997)},
      {"idfa", ""}, {"currency", "PayPal"}, {"system", "android"},
      {"cash_info",
       {{"amount", amount}, {"paypal_account", "paypal_account"}, {"email", "player@example.com"},
        {"item_name", "g0"}, {"item_value", 1000}}},
      {"condition_info", {{"config_version", "pipmerge-default-1"}, {"achievement", nlohmann::json::object()}}}};
  return body.dump();
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Opens a connection of its own for each count and answers -1 if that fails. The count arrives as
// text, hence the conversion.
int64_t Rows(const std::string& location) {
  std::string error;
  auto db = rules::SqlConnection::Open(location, error);
  return db ? std::stoll(*db->Run("SELECT COUNT(*) FROM reviews").rows[0][0]) : -1;
}

// Sends CONNECTIONS × PER_CONNECTION distinct reviews to each port; the count accepted.
int64_t SendAll(const std::vector<int>& ports, int64_t& next) {
  std::atomic<int64_t> accepted{0};
  std::vector<std::thread> senders;
  for (const int port : ports) {
    for (int c = 0; c < CONNECTIONS; ++c) {
      // Each thread's range is reserved here, on the calling thread, and captured by value, so
      // next needs no lock. One port takes 64 × 400 = 25,600 numbers; a second port, or the next
      // iteration, carries on from there, so amounts never repeat within a run.
      const int64_t first = next;
      next += PER_CONNECTION;
      senders.emplace_back([port, first, &accepted] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);  // headers and body go in two writes
        for (int i = 0; i < PER_CONNECTION; ++i) {
          const std::string body = ReviewBody(1000 + first + i);
          // The signature covers the very string that is posted; building the body a second time
          // for it would risk a mismatch.
          const auto res = client.Post("/v2/cash/review", {{"sign", rules::Signature::Of(body, KEY)}}, body,
                                       "application/json;charset=utf-8");
          // A failed connection gives an empty result, which is tested first. Only a 200 that
          // names a review_id counts as accepted.
          if (res && res->status == 200 && res->body.find("review_id") != std::string::npos) ++accepted;
        }
      });
    }
  }
  // The threads hold a reference to accepted, so all must end before it is read and goes out of
  // scope.
  for (auto& sender : senders) sender.join();
  return accepted;
}

// The minimal program: `rows` rows into the SQLite file at `path`, ANCHOR_ROWS_A_COMMIT to a
// transaction, with the server's settings; the rows written, or -1 on a failure.
int64_t MinimalSqliteProgram(const std::string& path, int64_t rows, int64_t& next) {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  const auto run = [&db](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && run("PRAGMA journal_mode=WAL") &&
            run("PRAGMA synchronous=FULL") && sqlite3_prepare_v2(db, INSERT, -1, &insert, nullptr) == SQLITE_OK;
  std::mt19937_64 random(std::random_device{}());
  char hex[33];
  int64_t written = 0;
  while (ok && written < rows) {
    ok = run("BEGIN IMMEDIATE");
    for (int n = 0; ok && n < ANCHOR_ROWS_A_COMMIT; ++n, ++written) {
      const int64_t amount = 1000 + next++;
      const std::string body = ReviewBody(amount), puid = "bench-" + std::to_string(amount % 997);
      const auto text = [&](int index, const std::string& value) {
        sqlite3_bind_text(insert, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
      };
      std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(random()),
                    static_cast<unsigned long long>(random()));
      text(1, hex);
      sqlite3_bind_int64(insert, 2, 1800000000000);
      text(3, "2027-01-15"), text(4, "gamdid"), text(5, "com.pipmerge.game"), text(6, puid), text(7, "");
      text(8, "PayPal"), text(9, "android");
      sqlite3_bind_int64(insert, 10, amount);
      text(11, "paypal_account"), text(12, "player@example.com"), text(13, "g0");
      sqlite3_bind_int64(insert, 14, 1000);
      text(15, "pipmerge-default-1"), text(16, body);
      std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(random()),
                    static_cast<unsigned long long>(random()));
      text(17, std::string(hex) + hex);  // as long as a replay key
      ok = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
    }
    ok = ok && run("COMMIT");
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return ok ? written : -1;
}

// pgbench on the cluster: CONNECTIONS clients, PER_CONNECTION transactions each, one row of the
// server's shape a transaction; its transactions per second, or 0 when it failed.
double Pgbench(const std::string& url, const std::filesystem::path& dir) {
  const std::filesystem::path script = dir / "insert.sql";
  std::ofstream(script) << "INSERT INTO reviews (review_id, received_ms, received_day, game_id, pn, puid, idfa,"
                           " currency, system, amount, paypal_account, email, item_name, item_value, config_version,"
                           " body, replay_key) VALUES (md5(random()::text), 1800000000000, '2027-01-15', 'gamdid',"
                           " 'com.pipmerge.game', 'bench-' || :client_id, '', 'PayPal', 'android', 1000,"
                           " 'paypal_account', 'player@example.com', 'g0', 1000, 'pipmerge-default-1', '"
                        << ReviewBody(1000) << "', md5(random()::text) || md5(random()::text));\n";
  const CommandOutput run = CommandOutput::Of(std::string(PostgresCluster::BIN) + "/pgbench -n -M prepared -c " +
                                              std::to_string(CONNECTIONS) + " -j 8 -t " +
                                              std::to_string(PER_CONNECTION) + " -f " + script.string() + " '" +
                                              url + "' 2>&1");
  const size_t at = run.text.find("tps = ");
  return run.ok() && at != std::string::npos ? std::stod(run.text.substr(at + 6)) : 0;
}

struct Rates {
  int64_t rows = 0;
  double seconds = 0;
  double PerSecond() const { return seconds > 0 ? rows / seconds : 0; }
};

// Runs `processes` servers on `location`, and after each of their rounds `anchor` (which adds
// to its Rates); reports the servers' rate, the anchor's and their ratio.
template <class Anchor>
void Measure(benchmark::State& state, const std::string& location, int processes, Anchor anchor) {
  std::vector<std::unique_ptr<RulesProcess>> servers;
  std::vector<int> ports;
  for (int p = 0; p < processes; ++p) {
    servers.push_back(std::make_unique<RulesProcess>(std::vector<std::string>{"--db", location}, KEY));
    if (!servers.back()->Start()) return state.SkipWithError(servers.back()->Error().c_str());
    ports.push_back(servers.back()->Port());
  }
  int64_t next = 0, accepted = 0;
  Rates server, anchored;
  for (auto _ : state) {
    const int64_t before = Rows(location), sent = next;
    const auto start = Clock::now();
    const int64_t answered = SendAll(ports, next);
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    accepted += answered;
    if (!bench::Require(state, answered == next - sent, "reviews were refused or unanswered")) break;
    if (!bench::Require(state, Rows(location) - before == answered, "accepted reviews are missing from the store"))
      break;
    server.rows += answered;
    server.seconds += seconds;
    if (!bench::Require(state, anchor(anchored), "the anchor failed")) break;
  }
  servers.clear();
  state.SetItemsProcessed(server.rows);
  state.counters["lost"] = static_cast<double>(accepted - server.rows);
  state.counters["anchor_per_s"] = anchored.PerSecond();
  state.counters["ratio"] = anchored.PerSecond() > 0 ? server.PerSecond() / anchored.PerSecond() : 0;
}

void BM_ReviewsStoredSqlite(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("pipmerge-bench-reviews-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "rules.db").string();
  int64_t next = 1'000'000'000;  // the anchor's amounts, apart from the server's
  Measure(state, file, 1, [&](Rates& anchored) {
    const int64_t rows = CONNECTIONS * PER_CONNECTION;
    const auto start = Clock::now();
    if (MinimalSqliteProgram(file, rows, next) != rows) return false;
    anchored.seconds += Seconds(start);
    anchored.rows += rows;
    return true;
  });
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReviewsStoredSqlite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// One cluster for both PostgreSQL cases, so that they and pgbench share its disk and settings.
void BM_ReviewsStoredPostgres(benchmark::State& state) {
  static PostgresCluster cluster(true);
  static const bool started = cluster.Start();
  if (!started) return state.SkipWithError(cluster.Error().c_str());
  const std::string url = cluster.NewDatabase();
  if (url.empty()) return state.SkipWithError(cluster.Error().c_str());
  const auto dir = std::filesystem::temp_directory_path() / ("pipmerge-bench-pgbench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Measure(state, url, static_cast<int>(state.range(0)), [&](Rates& anchored) {
    const double tps = Pgbench(url, dir);
    const int64_t rows = CONNECTIONS * PER_CONNECTION;
    anchored.rows += rows;
    anchored.seconds += tps > 0 ? rows / tps : 0;
    return tps > 0;
  });
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReviewsStoredPostgres)->ArgName("processes")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(3);

}  // namespace
