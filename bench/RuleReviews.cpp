// Cash-out reviews stored per second by `pipmerge-rules` at 64 keep-alive connections per
// process, each review distinct (so none is a replay) and answered only once durable; the rows
// are counted afterwards, and "lost" is the accepted reviews the store does not hold. Against
// SQLite with one process, and against one PostgreSQL cluster (fsync on) with two processes.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/WorkCheck.h"
#include "server/Signature.h"
#include "server/SqlConnection.h"
#include "support/PostgresCluster.h"
#include "support/RulesProcess.h"

namespace {

// Given to every server process and also used to sign every request, so the two sides agree.
constexpr const char* KEY = "benchkeyqwertyuiop";
constexpr int CONNECTIONS = 64;
constexpr int PER_CONNECTION = 400;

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

void Measure(benchmark::State& state, const std::string& location, int processes) {
  std::vector<std::unique_ptr<RulesProcess>> servers;
  std::vector<int> ports;
  for (int p = 0; p < processes; ++p) {
    servers.push_back(std::make_unique<RulesProcess>(std::vector<std::string>{"--db", location}, KEY));
    if (!servers.back()->Start()) return state.SkipWithError(servers.back()->Error().c_str());
    ports.push_back(servers.back()->Port());
  }
  int64_t next = 0, accepted = 0;
  // Taken once the servers are up, so rows already in the store are not credited to this run.
  const int64_t before = Rows(location);
  for (auto _ : state) {
    const int64_t sent = next;
    const int64_t answered = SendAll(ports, next);
    accepted += answered;
    // Leaves the loop but not the function, so the stored rows are still compared with the
    // accepted ones.
    if (!bench::Require(state, answered == next - sent, "reviews were refused or unanswered")) break;
  }
  // The server objects are destroyed before the final count, so it shows what the store itself
  // holds and not what a running process still remembers.
  servers.clear();
  const int64_t stored = Rows(location) - before;
  bench::Require(state, stored == accepted, "accepted reviews are missing from the store");
  state.SetItemsProcessed(stored);
  state.counters["lost"] = static_cast<double>(accepted - stored);
  state.counters["sent"] = static_cast<double>(next);
}

void BM_ReviewsStoredSqlite(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("pipmerge-bench-reviews-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Measure(state, (dir / "rules.db").string(), 1);
  std::filesystem::remove_all(dir);
}
// Real time is used because the calling thread mostly waits in join while other threads and the
// server work. Three iterations send 76,800 reviews.
BENCHMARK(BM_ReviewsStoredSqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReviewsStoredPostgresTwoProcesses(benchmark::State& state) {
  PostgresCluster cluster(true);
  if (!cluster.Start()) return state.SkipWithError(cluster.Error().c_str());
  const std::string url = cluster.NewDatabase();
  if (url.empty()) return state.SkipWithError(cluster.Error().c_str());
  // Both processes and the row counts use this one database; the cluster, a local of this
  // function, outlives them all.
  Measure(state, url, 2);
}
BENCHMARK(BM_ReviewsStoredPostgresTwoProcesses)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
