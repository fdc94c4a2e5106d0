// The console's queue page as an operator's browser asks for it (ConsoleEndpoints::Handle with
// a session cookie): the first page, and a filter by address, with 100,000 and then 200,000
// reviews in the store, so that a page that grows with the queue shows. Flags are worked out for
// every row shown. Beside each, in the same run, the store's queries for that page alone
// (ReviewDesk::Queue, "queries_ms"), and a count of every review ("count_all_ms"), which the
// page no longer makes. Against SQLite and against PostgreSQL.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include <unistd.h>

#include "support/WorkCheck.h"
#include "server/ConsoleEndpoints.h"
#include "server/ReviewDesk.h"
#include "server/ReviewStore.h"
#include "support/PostgresCluster.h"

namespace {

constexpr int64_t NOW_MS = 1800000000000;

const char* const SQLITE_TAILS[] = {"", "-wal", "-shm"};

struct Console {
  std::unique_ptr<PostgresCluster> cluster;
  std::string sqliteFile;  // this run's own, removed with it
  std::shared_ptr<rules::ReviewDatabase> database;
  std::unique_ptr<rules::ConsoleEndpoints> endpoints;
  std::string cookie;
  std::string error;
  int reviews = 0;

  ~Console() {
    endpoints.reset();
    database.reset();
    if (sqliteFile.empty()) return;
    std::error_code ignored;
    for (const char* tail : SQLITE_TAILS) std::filesystem::remove(sqliteFile + tail, ignored);
  }

  // Reviews from 20,000 players on 15,000 addresses over 30 days, up to `wanted`.
  void Fill(int wanted) {
    rules::ReviewStore store(database);
    std::promise<void> done;
    std::atomic<int> left{wanted - reviews};
    for (int i = reviews; i < wanted; ++i) {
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
    if (wanted > reviews) done.get_future().wait();
    reviews = wanted;
  }
};

std::unique_ptr<Console> Opened(bool postgres) {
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
  console->database = rules::ReviewDatabase::Open(location, NOW_MS, console->error);
  if (!console->database) return console;
  rules::OperatorAccounts accounts(console->database);
  rules::OperatorSession session;
  if (!accounts.Set("bench", "bench password", NOW_MS, console->error) ||
      accounts.Login("bench", "bench password", NOW_MS, session) != rules::OperatorAccounts::LoginResult::Ok) {
    return console;
  }
  console->cookie = std::string(rules::ConsoleEndpoints::COOKIE) + "=" + session.token;
  console->endpoints = rules::ConsoleEndpoints::Create(console->database, {{"PayPal", 5000}},
                                                       PIPMERGE_SOURCE_DIR "/server/console", [] { return NOW_MS; },
                                                       console->error);
  return console;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// `listed`: a text the answered page must hold, so an empty or wrong page fails the benchmark.
void Page(benchmark::State& state, bool postgres, const std::string& target, const rules::ReviewFilter& filter,
          const std::string& listed) {
  static std::unique_ptr<Console> opened[2];
  auto& console = opened[postgres];
  if (!console) console = Opened(postgres);
  if (!console->endpoints) return state.SkipWithError(console->error.c_str());
  console->Fill(static_cast<int>(state.range(0)));
  rules::ReviewDesk desk(console->database, {{"PayPal", 5000}});
  double queries = 0, countAll = 0;
  for (auto _ : state) {
    const auto answer = console->endpoints->Handle({"GET", target, "", console->cookie, false});
    if (answer.status != 200) return state.SkipWithError(("status " + std::to_string(answer.status)).c_str());
    if (!bench::Require(state, answer.body.find(listed) != std::string::npos, "the page lists no " + listed)) return;
    benchmark::DoNotOptimize(answer.body);
    state.PauseTiming();
    int64_t total = 0;
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(desk.Queue(filter, 0, 50, total));
    queries += Milliseconds(start);
    start = std::chrono::steady_clock::now();
    console->database->Use([](rules::SqlConnection& db) { benchmark::DoNotOptimize(db.Run("SELECT COUNT(*) FROM reviews")); });
    countAll += Milliseconds(start);
    state.ResumeTiming();
  }
  state.counters["queries_ms"] = queries / static_cast<double>(state.iterations());
  state.counters["count_all_ms"] = countAll / static_cast<double>(state.iterations());
}

rules::ReviewFilter Address(const std::string& address) {
  rules::ReviewFilter filter;
  filter.address = address;
  return filter;
}
const rules::ReviewFilter ADDRESS = Address("address-777@example.com");
void BM_QueueFirstPageSqlite(benchmark::State& state) { Page(state, false, "/", {}, "@example.com"); }
void BM_QueueByAddressSqlite(benchmark::State& state) {
  Page(state, false, "/?address=address-777%40example.com", ADDRESS, "address-777@example.com");
}
void BM_QueueFirstPagePostgres(benchmark::State& state) { Page(state, true, "/", {}, "@example.com"); }
void BM_QueueByAddressPostgres(benchmark::State& state) {
  Page(state, true, "/?address=address-777%40example.com", ADDRESS, "address-777@example.com");
}
// Each store grows from the first size to the second between its cases.
BENCHMARK(BM_QueueFirstPageSqlite)->ArgName("reviews")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueByAddressSqlite)->ArgName("reviews")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueFirstPageSqlite)->ArgName("reviews")->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueByAddressSqlite)->ArgName("reviews")->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueFirstPagePostgres)->ArgName("reviews")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueByAddressPostgres)->ArgName("reviews")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueFirstPagePostgres)->ArgName("reviews")->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueByAddressPostgres)->ArgName("reviews")->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
