/*
 * Exercises the loader that requests the rule configuration over HTTP, falls back to a cached file
 * and retries when both fail. Start builds a manager that sends its request at once into the fake
 * transport; a test answers by hand with ReplyLast or automatically with ServerAnswers, then steps
 * frames until the finish callback has run. A readable answer is written to the cache and
 * delivered, a failed one leads to the cached copy, and with no usable cache the last failure
 * delivers a null configuration.
 */
#include "FxDocuments.h"
#include "FxTestSupport.h"
#include "engine/core/Time.h"
#include "fx/FxConfigManager.h"
#include "engine/platform/Device.h"
#include "fx/FxSdk.h"

using fx::FxBase;
using fx::FxConfig;
using fx::FxConfigManager;
using fx::FxSdk;
using fx::InitInfo;

namespace {
constexpr const char* KEY = "qwertyuiop";

class Loader : public FxTest {
 protected:
  // One entry per finish callback; a null entry means the loader gave up.
  std::vector<std::shared_ptr<FxConfig>> finishes;
  std::vector<double> ruleRequestTimes;
  int unreadable = 0;
  std::unique_ptr<FxConfigManager> manager;

  // Server, key and device facts have to be set before Start, because Init sends the signed
  // request straight away.
  void SetUp() override {
    FxTest::SetUp();
    FxSdk::SetServer("http://rules.test", KEY);
    FxConfigManager::SetUnreadableAnswerListener([this] { ++unreadable; });
    engine::Device::SetFacts(engine::DeviceFacts{"Pixel 7", "German", "DE", "Android OS 14 / API-34"});
  }
  // The manager's callback and the listener both capture this fixture, so they are dropped before
  // the base class tears down.
  void TearDown() override {
    manager.reset();
    FxConfigManager::SetUnreadableAnswerListener(nullptr);
    FxTest::TearDown();
  }
  // May be called repeatedly in one test: the new manager is constructed before the old one is
  // destroyed, and Init runs after the swap.
  void Start() {
    manager = std::make_unique<FxConfigManager>(
        host, [this](std::shared_ptr<FxConfig> c) { finishes.push_back(std::move(c)); },
        InitInfo("gid", "1.2", "player-1", "Organic"));
    manager->Init();
  }
  // Answers every rule request at once with `answer`, noting when it was sent.
  void ServerAnswers(engine::HttpResponse answer) {
    http->autoReply = [this, answer](const engine::HttpRequest&) {
      ruleRequestTimes.push_back(engine::Time::unscaledTime);
      return std::optional(answer);
    };
  }
  void Cache(const std::string& text) { ASSERT_TRUE(engine::Files::WriteAtomic(dataDir + "/fx_config.dat", text)); }
};
}  // namespace

TEST_F(Loader, TheRuleRequestIsSignedAndItsBodyKeepsTheServersKeyOrder) {
  // A POSIX zone string counts hours west of UTC as positive, so EST5 appears in the body as -5.
  ScopedTimeZone zone("EST5");
  // The extra 250 ms show that the body's timestamp is in milliseconds: 1800000000 s becomes
  // 1800000000250.
  engine::WallClock::Freeze(FxBase::FromTimestamp(1'800'000'000) + std::chrono::milliseconds(250));
  FxSdk::idfa = "ad-id";
  Start();
  ASSERT_EQ(http->sent.size(), 1u);
  const auto& r = http->sent[0].request;
  EXPECT_EQ(r.url, "http://rules.test/v2/rule/get");
  EXPECT_EQ(r.body,
            R"({"puid":"player-1","idfa":"ad-id","isVPN":"false","timezone":"-5","channel":"Organic",)"
            R"("device_info":{"country":"DE","language":"German","brand":"","model":"Pixel 7","system":"android",)"
            R"("system_ver":"Android OS 14 / API-34"},)"
            R"("package_info":{"pn":"com.pipmerge.game","game_version":"1.2","game_id":"gid"},)"
            R"("sdk_version":"noui-v2.0.5","timestamp":"1800000000250"})")
      << "the slash is not escaped";
  // The signature covers the exact body bytes followed by the key, so a change in key order or
  // escaping changes it too.
  EXPECT_EQ(r.headers.at("sign"), FxBase::MD5(r.body + KEY));
  EXPECT_TRUE(LoggedStarting("fx:ready to send http://rules.test/v2/rule/get {\"puid\""));
}

TEST_F(Loader, AReadableAnswerIsCachedAsReceivedAndDeliveredOnce) {
  // An answer with code 1001 is readable as well: it is cached and delivered, not retried.
  for (const std::string& answer : {std::string(FULL_DOCUMENT), std::string(R"({"state":{"code":1001}})")}) {
    finishes.clear();
    http->sent.clear();
    Start();
    http->ReplyLast(Answer(200, answer));
    Frames(2);
    ASSERT_EQ(finishes.size(), 1u);
    ASSERT_TRUE(finishes[0]);
    EXPECT_EQ(engine::Files::Read(dataDir + "/fx_config.dat"), answer);
    // Longer than the ten-second retry wait, so a stray retry would show up in sent.
    RunFor(30);
    EXPECT_EQ(http->sent.size(), 1u) << "no further request";
  }
  EXPECT_EQ(unreadable, 0);
  EXPECT_TRUE(Logged("fx:save config to file fx_config.dat"));
}

TEST_F(Loader, AFailedOrUnreadableAnswerFallsBackToTheCacheAtOnce) {
  struct Case {
    engine::HttpResponse answer;
    int unreadable;
    const char* logLine;
  };
  // Only an HTTP 200 whose body cannot be parsed counts as unreadable; a transport error or a 502
  // leaves the counter at 0.
  const Case cases[] = {
      {Answer(0, "", "Timeout was reached"), 0, "fx:load http config error0 Timeout was reached"},
      {Answer(502, "bad", "Bad Gateway"), 0, "fx:load http config error502 Bad Gateway"},
      {Answer(200, "<html>busy</html>"), 1, "fx:fx:parse json error <html>busy</html>"},
      {Answer(200, R"({"state":{"code":"0"}})"), 1, "fx:fx:parse json error {\"state\":{\"code\":\"0\"}}"},
  };
  // Written once for all cases, so each later round also depends on the earlier failures having
  // left the file alone.
  Cache(FULL_DOCUMENT);
  for (const auto& c : cases) {
    finishes.clear();
    unreadable = 0;
    Start();
    http->ReplyLast(c.answer);
    Frames(2);
    ASSERT_EQ(finishes.size(), 1u) << c.logLine;
    ASSERT_TRUE(finishes[0]);
    EXPECT_EQ(finishes[0]->configVersion, "v7");
    EXPECT_EQ(unreadable, c.unreadable);
    EXPECT_TRUE(Logged(c.logLine));
    EXPECT_EQ(engine::Files::Read(dataDir + "/fx_config.dat"), FULL_DOCUMENT) << "the cache is kept";
  }
  EXPECT_TRUE(Logged("fx:load from file success"));
}

TEST_F(Loader, WithoutACacheThreeRequestsTenSecondsApartThenOneEmptyCallback) {
  ServerAnswers(Answer(0, "", "Could not connect"));
  Start();
  // Requests go out at about 0, 10 and 20 seconds; the remaining time would expose a fourth.
  RunFor(60);
  ASSERT_EQ(ruleRequestTimes.size(), 3u);
  EXPECT_NEAR(ruleRequestTimes[1] - ruleRequestTimes[0], 10, 0.05);
  EXPECT_NEAR(ruleRequestTimes[2] - ruleRequestTimes[1], 10, 0.05);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0], nullptr);
  // The counter runs down from 2 to 1 to 0, as the log lines below show.
  EXPECT_EQ(manager->tryTimes, 0);
  EXPECT_TRUE(Logged("fx:load from file error"));
  EXPECT_TRUE(Logged("fx:wait 10 seconds and try again. try times 2"));
  EXPECT_TRUE(Logged("fx:wait 10 seconds and try again. try times 1"));
  EXPECT_TRUE(Logged("fx:load config fail with try all times"));
}

TEST_F(Loader, AnUnreadableCacheCountsAsNoCache) {
  // Code 0 promises data, and empty data does not parse, so having a file is not enough.
  Cache(R"({"state":{"code":0},"data":{}})");
  ServerAnswers(Answer(0, "", "Could not connect"));
  Start();
  RunFor(60);
  EXPECT_EQ(ruleRequestTimes.size(), 3u);
  EXPECT_TRUE(Logged("fx:parse file error"));
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0], nullptr);
}

TEST_F(Loader, ARetryThatReachesTheServerEndsTheSequence) {
  Start();
  http->ReplyLast(Answer(0, "", "Could not connect"));
  Frames(2);
  EXPECT_TRUE(finishes.empty());
  RunFor(11, [&] { return http->sent.size() == 2; });
  ASSERT_EQ(http->sent.size(), 2u);
  EXPECT_NE(http->sent[1].request.body, "") << "a fresh body";
  http->ReplyLast(Answer(200, FULL_DOCUMENT));
  RunFor(40);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_TRUE(finishes[0] && finishes[0]->IsOK());
  EXPECT_EQ(http->sent.size(), 2u);
}

TEST_F(Loader, TheWaitIsRealTimeSoAPausedGameStillRetries) {
  // A time scale of 0 stops scaled time; the three requests fit into 25 seconds only if the wait
  // uses unscaled time.
  engine::Time::timeScale = 0;
  ServerAnswers(Answer(0, "", "Could not connect"));
  Start();
  RunFor(25);
  EXPECT_EQ(ruleRequestTimes.size(), 3u);
}
