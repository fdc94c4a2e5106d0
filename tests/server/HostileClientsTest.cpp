// The rule server under the attacks it must shrug off: many connections trickling their
// headers while a player's request is still answered, and a flood of header lines.
#include <spdlog/sinks/null_sink.h>
#include <sys/resource.h>

#include <thread>

#include "server/EmbeddedRuleServer.h"
#include "server/RawClient.h"
#include "server/ServerFixture.h"
#include "support/PeakMemory.h"

namespace {

// Room for both ends of every connection of the test in this one process.
void AllowDescriptors(rlim_t count) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_cur >= count) return;
  ASSERT_GE(limit.rlim_max, count) << "the hard limit on open files is too low for this test";
  limit.rlim_cur = count;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
}

class HostileClients : public ServerFixture {
 protected:
  // The connection deadlines held still: no slow connection is ever cut off, so an answer to the
  // player can only come from a server that slow connections do not hold up, however slowly the
  // machine runs and however long the player waits.
  static std::chrono::steady_clock::time_point Held() {
    static const auto at = std::chrono::steady_clock::now();
    return at;
  }
  void HoldDeadlines() {
    auto options = Options();
    options.deadlineClock = Held;
    server = std::make_unique<rules::RuleServer>(std::move(options));
    ASSERT_TRUE(server->Start(0)) << server->Error();
    client = ClientOf(server->Port());
  }

  // `count` connections that each sent the start of a rule request and then one more byte.
  static std::vector<std::unique_ptr<RawClient>> Trickling(int port, int count) {
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int n = 0; n < count; ++n) {
      slow.push_back(std::make_unique<RawClient>(port));
      EXPECT_TRUE(slow.back()->Send(std::string("POST ") + RULE_PATH + " HTTP/1.1\r\nHost: x\r\nX-Slow: a"));
    }
    for (auto& connection : slow) EXPECT_TRUE(connection->Send("a"));
    return slow;
  }
};

TEST_F(HostileClients, SlowHeadersDoNotHoldUpAPlayersRequest) {
  AllowDescriptors(4096);
  HoldDeadlines();
  for (const int count : {64, 1000}) {
    SCOPED_TRACE(count);
    const auto slow = Trickling(server->Port(), count);
    const auto rules = PostSigned(RULE_PATH, RuleBody().dump());
    ASSERT_TRUE(rules) << httplib::to_string(rules.error());
    EXPECT_EQ(rules->status, 200);
    const auto time = client->Get("/timestamp");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
  }
}

// The game's own server runs on one network thread; slow connections take none of it.
TEST_F(HostileClients, SlowHeadersDoNotHoldUpTheEmbeddedServer) {
  rules::EmbeddedRuleServer embedded;
  ASSERT_TRUE(embedded.Start({.dataDir = (dir / "embedded").string(),
                              .configPath = std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json",
                              .signingKey = KEY,
                              .logger = std::make_shared<spdlog::logger>(
                                  "rules-test", std::make_shared<spdlog::sinks::null_sink_mt>()),
                              .deadlineClock = Held}))
      << embedded.Error();
  const auto slow = Trickling(embedded.Port(), 64);
  const auto player = ClientOf(embedded.Port());
  const std::string body = RuleBody(SystemNowMs()).dump();  // the embedded server keeps the system's time
  const auto res = player->Post(RULE_PATH, httplib::Headers{{"sign", rules::Signature::Of(body, KEY)}}, body,
                               "application/json;charset=utf-8");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 200);
}

TEST_F(HostileClients, AHundredMegabytesOfHeadersGetA431WithoutTheMemory) {
  constexpr size_t FLOOD = 100 * 1024 * 1024;
  const long before = PeakMemory::Reset();
  RawClient attacker(server->Port());
  std::thread flood([&attacker] {
    if (!attacker.Send("GET /timestamp HTTP/1.1\r\nHost: x\r\n")) return;
    const std::string line = "X-Filler: " + std::string(1000, 'f') + "\r\n";
    for (size_t sent = 0; sent < FLOOD && attacker.Send(line); sent += line.size()) {
    }
  });
  EXPECT_EQ(attacker.ReadStatus(), 431);
  flood.join();
  EXPECT_LT(PeakMemory::KiB() - before, 20 * 1024) << "peak before " << before << " KiB";
  const auto next = client->Get("/timestamp");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
}

}  // namespace
