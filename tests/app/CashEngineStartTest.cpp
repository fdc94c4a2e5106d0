// The whole game, headless through the driver, starting its cash-reward engine: against the
// embedded rule server, against a rule server running as a program of its own (gift cash and
// cash-out reviews stored there), and against an address where nothing listens.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "fx/Cashbacks.h"
#include "fx/FxSdk.h"
#include "shell/GameManager.h"
#include "support/DeployedNginx.h"
#include "support/GameHarness.h"
#include "support/RulesProcess.h"

using shell::GameManager;
using shell::Singleton;
using fx::CanShowResult;
using fx::Cashbacks;
using fx::FxSdk;

namespace {

// Shared by both sides: the rule server programs are started with it, and the game gets it as its
// signingKey.
constexpr const char* KEY = "qwertyuiop";

// A game harness whose settings point at the rule server that RuleServer() names, with the
// engine's own log on.
class CashEngineStart : public GameHarness {
 protected:
  std::vector<std::pair<double, std::string>> lines;  // unscaled time, text

  virtual std::string RuleServer() { return "embedded"; }
  virtual std::string CaFile() { return ""; }
  void BeforeStart() override {
    // The settings are one shared object, so the whole of it is copied here and put back in
    // TearDown.
    saved = Settings::Current();
    Settings::Current().ruleServer = RuleServer();
    Settings::Current().signingKey = RuleServer() == "embedded" ? "" : KEY;
    // Must come after the RuleServer() calls: BehindNginx creates its certificates there, and
    // CaFile() only returns the names.
    Settings::Current().caFile = CaFile();
    Settings::Current().fxDebug = true;
    engine::Log::SetCaptureHook(
        [this](engine::LogLevel, const std::string& line) { lines.emplace_back(engine::Time::unscaledTime, line); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it goes before the harness is torn down; the settings are
    // restored last, once the game no longer runs on them.
    engine::Log::SetCaptureHook(nullptr);
    GameHarness::TearDown();
    Settings::Current() = saved;
  }
  std::vector<double> TimesOf(const std::string& prefix) const {
    std::vector<double> times;
    for (const auto& [time, line] : lines)
      if (line.starts_with(prefix)) times.push_back(time);
    return times;
  }
  // Runs the driver's clock until `done` holds, at most `seconds`.
  void WaitFor(double seconds, const std::function<bool()>& done) {
    // Checks before each step, so a condition that already holds costs no time; 5 seconds are at
    // most 50 steps. Running out of time is not a failure here, so callers check the state again
    // afterwards.
    for (int i = 0; i < seconds * 10 && !done(); ++i) Ok("wait 0.1");
  }
  // A rule server program of the test's own on the shipped rules, its reviews in `db`.
  static void StartRuleServer(std::optional<RulesProcess>& server, const std::string& db) {
    server.emplace(
        std::vector<std::string>{"--db", db, "--config", PIPMERGE_SOURCE_DIR "/assets/rules/default.json", "--threads", "4"},
        KEY);
    // ADD_FAILURE records the error and carries on, which is why the tests check for an empty
    // Url() themselves.
    if (!server->Start()) ADD_FAILURE() << server->Error();
  }

 private:
  Settings saved;
};

TEST_F(CashEngineStart, WithDefaultSettingsAndNoNetworkTheEmbeddedServerOpensTheEngine) {
  Ok("network off");
  EXPECT_EQ(State()["fxStatus"], "NOT_INIT") << "the engine waits for the attribution data";
  // The rules come from the embedded server over loopback, in real time: on a loaded machine
  // they may take a few seconds.
  WaitFor(30, [&] { return State()["fxStatus"] == "FX_OPEN"; });
  auto state = State();
  EXPECT_EQ(state["fxStatus"], "FX_OPEN");
  EXPECT_EQ(state["isFxOpen"], true);
}

class NobodyListening : public CashEngineStart {
  std::string RuleServer() override { return "http://127.0.0.1:1"; }
};

TEST_F(NobodyListening, WithoutACacheThreeRequestsTenSecondsApartThenTheCashFeaturesClose) {
  ASSERT_FALSE(std::filesystem::exists(DataFile("fx_config.dat")));
  // The blank at the end closes the address, so a longer path with the same beginning is not
  // counted.
  const std::string request = "fx:ready to send http://127.0.0.1:1/v2/rule/get ";
  Ok("wait 1");
  // The requests are expected at about 0, 10 and 20 seconds, so the looks at 1, 11 and 21 seconds
  // find one, two and three of them.
  EXPECT_EQ(TimesOf(request).size(), 1u);
  EXPECT_EQ(State()["fxStatus"], "INITING");
  Ok("wait 10");
  EXPECT_EQ(TimesOf(request).size(), 2u);
  Ok("wait 10");
  auto sent = TimesOf(request);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_NEAR(sent[1] - sent[0], 10, 0.5);
  EXPECT_NEAR(sent[2] - sent[1], 10, 0.5);
  Ok("wait 1");
  auto state = State();
  EXPECT_EQ(state["fxStatus"], "FX_CLOSE");
  EXPECT_EQ(state["isFxOpen"], false);
  // Three more intervals pass, long enough for a further request to show up if the engine went on
  // trying.
  Ok("wait 30");
  EXPECT_EQ(TimesOf(request).size(), 3u) << "no fourth try";
  EXPECT_EQ(FxSdk::ShowCollectWithEvent("Make8PP", "PayPal").reason, "fxsdk is not init");
}

class OwnRuleServer : public CashEngineStart {
 protected:
  // The process id in the name keeps test processes running side by side from sharing a database.
  const std::string db =
      (std::filesystem::temp_directory_path() / ("pipmerge-reviews-" + std::to_string(getpid()) + ".db")).string();
  std::optional<RulesProcess> server;

  std::string RuleServer() override {
    // BeforeStart asks for the address more than once, so only the first call clears an old
    // database and starts the server; later calls return the same one.
    if (!server) {
      std::filesystem::remove(db);
      StartRuleServer(server, db);
    }
    return server->Url();
  }
  void TearDown() override {
    // The game stops first, then its server, and only then is the database file removed.
    CashEngineStart::TearDown();
    server.reset();
    std::filesystem::remove(db);
  }
};

TEST_F(OwnRuleServer, AGiftsCashAndAReviewReachIt) {
  ASSERT_FALSE(server->Url().empty()) << "the rule server did not start";
  WaitFor(5, [&] { return State()["fxStatus"] == "FX_OPEN"; });
  ASSERT_EQ(State()["fxStatus"], "FX_OPEN");
  ASSERT_EQ(State()["isFxOpen"], true);

  // A cash gift as the score keeper asks for it, collected as after a watched video.
  CanShowResult gift = FxSdk::ShowCollectWithEvent("Make8PP", "PayPal");
  ASSERT_TRUE(gift.canShow) << gift.reason;
  ASSERT_GT(gift.value, 0);
  GameManager::Instance()->Set_PP(static_cast<float>(gift.value));
  Cashbacks* bridge = Singleton<Cashbacks>::Instance();
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(bridge->GetCash(), gift.value);

  std::vector<std::string> ids;
  std::vector<int64_t> refusals;
  auto review = [&] {
    // The 0 picks the first item, g0. The callbacks hold references to the local lists, so each
    // review is waited for before the test moves on.
    bridge->SendReview(
        "winner@mail.test", 0, [&](const std::string& id) { ids.push_back(id); },
        [&](int64_t code, const std::string&) { refusals.push_back(code); });
    const size_t before = ids.size() + refusals.size();
    WaitFor(5, [&] { return ids.size() + refusals.size() > before; });
  };
  review();
  EXPECT_EQ(refusals.size(), 1u) << "a gift does not cover item g0's $10";
  EXPECT_TRUE(ids.empty());

  // Set_PP adds to the balance. With a gift of 50 the balance becomes 1050, which the review
  // reports as its amount; the item takes 1000 and leaves 50 again.
  GameManager::Instance()->Set_PP(1000);
  review();
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(refusals.size(), 1u);
  EXPECT_EQ(bridge->GetCash(), gift.value) << "the item's value left the balance";

  sqlite3* store = nullptr;
  // Opened read-only, a missing database is an error instead of being created empty.
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &store, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(store,
                               "SELECT email, paypal_account, item_name, item_value, amount FROM reviews WHERE review_id = ?",
                               -1, &row, nullptr),
            SQLITE_OK);
  // Bound parameters count from 1, while the result columns below count from 0.
  sqlite3_bind_text(row, 1, ids[0].c_str(), -1, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), "winner@mail.test");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)), "paypal_account");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)), "g0");
  EXPECT_EQ(sqlite3_column_int(row, 3), 1000);
  EXPECT_EQ(sqlite3_column_int(row, 4), gift.value + 1000);
  // A second step without a row proves that the review was stored once.
  EXPECT_EQ(sqlite3_step(row), SQLITE_DONE);
  // The statement must be finalized first, because sqlite3_close refuses a connection that still
  // has one.
  sqlite3_finalize(row);
  sqlite3_close(store);
}

// The deployment of deploy/: the rule server behind nginx, which terminates TLS with a
// certificate of its own. The game trusts it only through the `caFile` setting.
enum class Trust { TheServersCertificate, AnotherCertificate, OnlyTheSystems };

class BehindNginx : public CashEngineStart, public ::testing::WithParamInterface<Trust> {
 protected:
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pipmerge-deploy-" + std::to_string(getpid()));
  std::optional<RulesProcess> server;
  std::optional<DeployedNginx> nginx;
  std::string served, other;  // certificate files

  std::string RuleServer() override {
    // Built once, in the order of need: the directory, the certificates in it, the rule server,
    // and last nginx, which takes the served certificate's name and the server's port.
    if (!nginx) {
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
      served = DeployedNginx::MakeCertificate(dir, "served");
      other = DeployedNginx::MakeCertificate(dir, "other");
      StartRuleServer(server, (dir / "rules.db").string());
      nginx.emplace(dir, "served", server->Port());
    }
    return nginx->Url();
  }
  std::string CaFile() override {
    switch (GetParam()) {
      case Trust::TheServersCertificate: return served;
      case Trust::AnotherCertificate: return other;
      case Trust::OnlyTheSystems: return "";
    }
    return "";
  }
  void TearDown() override {
    CashEngineStart::TearDown();
    // The proxy goes before the server it forwards to, and the directory with the certificates and
    // database last.
    nginx.reset();
    server.reset();
    std::filesystem::remove_all(dir);
  }
};

TEST_P(BehindNginx, TheCashFeaturesOpenOverHttpsOnlyWithTheServersCertificate) {
  ASSERT_FALSE(served.empty() || other.empty()) << "openssl made no certificate";
  ASSERT_FALSE(server->Url().empty()) << "the rule server did not start";
  ASSERT_TRUE(nginx->Error().empty()) << nginx->Error();
  const bool trusted = GetParam() == Trust::TheServersCertificate;
  // Closing can take three requests ten seconds apart, as with NobodyListening, so the refused
  // cases get 40 seconds and the trusted one 10.
  WaitFor(trusted ? 10 : 40, [&] { return State()["fxStatus"] == (trusted ? "FX_OPEN" : "FX_CLOSE"); });
  const auto state = State();
  EXPECT_EQ(state["fxStatus"], trusted ? "FX_OPEN" : "FX_CLOSE");
  EXPECT_EQ(state["isFxOpen"], trusted);
  // FX_CLOSE alone would also follow from a server that is down. An engine log line naming the
  // certificate shows that the refusal came from TLS, and the trusted case must have no such line.
  const bool refusedTheCertificate = std::any_of(lines.begin(), lines.end(), [](const auto& line) {
    return line.second.starts_with("fx:") && line.second.find("certificate") != std::string::npos;
  });
  EXPECT_EQ(refusedTheCertificate, !trusted);
}

INSTANTIATE_TEST_SUITE_P(Deploy, BehindNginx,
                         ::testing::Values(Trust::TheServersCertificate, Trust::AnotherCertificate,
                                           Trust::OnlyTheSystems));

}  // namespace
