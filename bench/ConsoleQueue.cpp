// The console's queue page with 100,000 reviews in the store, as an operator's browser asks for
// it (ConsoleEndpoints::Handle with a session cookie): the first page, and a filter by address.
// Flags are worked out for every row shown. Against SQLite and against PostgreSQL.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include <unistd.h>

#include "support/WorkCheck.h"
#include "server/ConsoleEndpoints.h"
#include "server/ReviewStore.h"
#include "support/PostgresCluster.h"

namespace {

constexpr int REVIEWS = 100000;
constexpr int64_t NOW_MS = 1800000000000;

const char* const SQLITE_TAILS[] = {"", "-wal", "-shm"};

struct Console {
  std::unique_ptr<PostgresCluster> cluster;
  std::string sqliteFile;  // this run's own, removed with it
  std::unique_ptr<rules::ConsoleEndpoints> endpoints;
  std::string cookie;
  std::string error;

  ~Console() {
    endpoints.reset();
    if (sqliteFile.empty()) return;
    std::error_code ignored;
    for (const char* tail : SQLITE_TAILS) std::filesystem::remove(sqliteFile + tail, ignored);
  }
};

// 100,000 reviews from 20,000 players on 15,000 addresses over 30 days.
std::unique_ptr<Console> Filled(bool postgres) {
  auto console = std::make_unique<Console>();
  std::string location;
  if (postgres) {
    console->cluster = std::make_unique<PostgresCluster>();
    if (!console->cluster->Start()) return console->error = console->cluster->Error(), std::move(console);
    location = console->cluster->NewDatabase();
  } else {
    // The process id keeps benchmark runs that share the machine out of each other's files.
    location = (std::filesystem::temp_directory_path() /
                ("pipmerge-bench-console-" + std::to_string(::getpid()) + ".db")).string();
    for (const char* tail : SQLITE_TAILS) std::filesystem::remove(location + tail);
    console->sqliteFile = location;
  }
  auto database = rules::ReviewDatabase::Open(location, NOW_MS, console->error);
  if (!database) return console;
  {
    rules::ReviewStore store(database);
    std::promise<void> done;
    std::atomic<int> left{REVIEWS};
    for (int i = 0; i < REVIEWS; ++i) {
      rules::CashReview r;
      r.puid = "player-" + std::to_string(i % 20000);
      r.email = "address-" + std::to_string(i % 15000) + "@example.com";
      r.currency = "PayPal";
      r.itemName = "g" + std::to_string(i % 4);
      r.itemValue = 1000;
      r.amount = 1000 + i;
      r.achievement = "{}";
      store.AddAsync(r, "{}", NOW_MS - (i % 30) * 86400000LL, [&](const rules::ReviewOutcome&) {
        if (--left == 0) done.set_value();
      });
    }
    done.get_future().wait();
  }
  rules::OperatorAccounts accounts(database);
  rules::OperatorSession session;
  if (!accounts.Set("bench", "bench password", NOW_MS, console->error) ||
      accounts.Login("bench", "bench password", NOW_MS, session) != rules::OperatorAccounts::LoginResult::Ok) {
    return console;
  }
  console->cookie = std::string(rules::ConsoleEndpoints::COOKIE) + "=" + session.token;
  console->endpoints = rules::ConsoleEndpoints::Create(database, {{"PayPal", 5000}}, PIPMERGE_SOURCE_DIR "/server/console",
                                                       [] { return NOW_MS; }, console->error);
  return console;
}

// `listed`: a text the answered page must hold, so an empty or wrong page fails the benchmark.
void Page(benchmark::State& state, bool postgres, const std::string& target, const std::string& listed) {
  static std::unique_ptr<Console> filled[2];
  auto& console = filled[postgres];
  if (!console) console = Filled(postgres);
  if (!console->endpoints) return state.SkipWithError(console->error.c_str());
  for (auto _ : state) {
    const auto answer = console->endpoints->Handle({"GET", target, "", console->cookie, false});
    if (answer.status != 200) return state.SkipWithError(("status " + std::to_string(answer.status)).c_str());
    if (!bench::Require(state, answer.body.find(listed) != std::string::npos, "the page lists no " + listed)) return;
    benchmark::DoNotOptimize(answer.body);
  }
}

void BM_QueueFirstPageSqlite(benchmark::State& state) { Page(state, false, "/", "@example.com"); }
void BM_QueueByAddressSqlite(benchmark::State& state) {
  Page(state, false, "/?address=address-777%40example.com", "address-777@example.com");
}
void BM_QueueFirstPagePostgres(benchmark::State& state) { Page(state, true, "/", "@example.com"); }
void BM_QueueByAddressPostgres(benchmark::State& state) {
  Page(state, true, "/?address=address-777%40example.com", "address-777@example.com");
}
BENCHMARK(BM_QueueFirstPageSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueByAddressSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueFirstPagePostgres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueByAddressPostgres)->Unit(benchmark::kMillisecond);

}  // namespace
