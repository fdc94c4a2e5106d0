/*
 * Checks the helpers the SDK is built on: signed and plain requests, MD5, comparisons by name,
 * time, files and logging, and the exact text of the JSON writer. In the request tests the fake
 * client holds each request until the test replies, and the outcome reaches the callbacks only as
 * frames run, unless the client answers while sending. The log lines are captured, and the static
 * debug switch decides which of them appear.
 */
#include <cstdlib>

#include "FxTestSupport.h"
#include "fx/FxJson.h"

using fx::FxBase;
using fx::FxJson;

namespace {
// Records what the callbacks of a request received. They capture this object's address, so it must
// stay in place until no reply can arrive any more.
struct Outcome {
  std::vector<std::string> successes;
  std::vector<std::pair<int64_t, std::string>> failures;
  FxBase::SuccessDelegate OnSuccess() {
    return [this](const std::string& body) { successes.push_back(body); };
  }
  FxBase::FailDelegate OnFail() {
    return [this](int64_t code, const std::string& msg) { failures.emplace_back(code, msg); };
  }
};

// The digest expected below belongs to exactly this text followed by the key; changing a single
// character of either needs a new digest.
constexpr const char* BODY = R"({"puid":"p1","n":1})";
constexpr const char* KEY = "abcdefghij";
}  // namespace

using FxBaseHttp = FxTest;

TEST_F(FxBaseHttp, SignedPostCarriesTheMd5OfBodyAndKeyAndTheTwoFixedHeaders) {
  Outcome out;
  FxBase::HttpPostJson(host, "http://rules.test/v2/rule/get", BODY, KEY, out.OnSuccess(), out.OnFail());
  ASSERT_EQ(http->sent.size(), 1u);
  const auto& r = http->sent[0].request;
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.url, "http://rules.test/v2/rule/get");
  EXPECT_EQ(r.body, BODY);
  EXPECT_EQ(r.timeoutSeconds, 15);
  // The exact count catches a header that was added unnoticed.
  ASSERT_EQ(r.headers.size(), 3u);
  EXPECT_EQ(r.headers.at("sign"), "d0d380d92c67dd29e53343bc7fc993c5");
  EXPECT_EQ(r.headers.at("Content-Type"), "application/json;charset=utf-8");
  EXPECT_EQ(r.headers.at("X-Forwarded-For"), FxBase::getIp().value_or("0.0.0.0"));
  EXPECT_TRUE(Logged("sign is d0d380d92c67dd29e53343bc7fc993c5"));
}

TEST_F(FxBaseHttp, PostWithoutKeyHasNoSignHeaderAndGetHasNoHeadersAtAll) {
  Outcome out;
  // An empty key means unsigned: the sign header is left out, not sent empty, and two headers
  // remain.
  FxBase::HttpPostJson(host, "http://rules.test/x", BODY, "", out.OnSuccess(), out.OnFail());
  FxBase::HttpGET(host, "http://rules.test/timestamp", out.OnSuccess(), out.OnFail());
  ASSERT_EQ(http->sent.size(), 2u);
  EXPECT_FALSE(http->sent[0].request.headers.contains("sign"));
  EXPECT_EQ(http->sent[0].request.headers.size(), 2u);
  const auto& get = http->sent[1].request;
  EXPECT_EQ(get.method, "GET");
  EXPECT_TRUE(get.headers.empty());
  EXPECT_TRUE(get.body.empty());
  EXPECT_EQ(get.timeoutSeconds, 5);
}

TEST_F(FxBaseHttp, AnswersReachExactlyOneOutcomeOnTheFrameAfterArrival) {
  struct Case {
    engine::HttpResponse answer;
    bool success;
    int64_t code;
    std::string error;
  };
  // Codes 200 and 399 succeed, while 0, 401 and 500 fail. A failure passes on the client's error
  // text and not the body, so "oops" is not seen; with no error text it is made from the code, as
  // "HTTP 401".
  const std::vector<Case> cases = {
      {Answer(200, R"({"state":{"code":1}})"), true, 0, ""},  // the body's own code is the caller's
      {Answer(399, "moved"), true, 0, ""},
      {Answer(0, "", "Timeout was reached"), false, 0, "Timeout was reached"},
      {Answer(500, "oops", "Internal Server Error"), false, 500, "Internal Server Error"},
      {Answer(401, "unsigned"), false, 401, "HTTP 401"},
  };
  for (bool post : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE((post ? "POST " : "GET ") + std::to_string(c.answer.code));
      // New for each case, so the lists hold this request's outcome alone and a second callback
      // would show.
      Outcome out;
      if (post) FxBase::HttpPostJson(host, "http://rules.test/p", BODY, KEY, out.OnSuccess(), out.OnFail());
      else FxBase::HttpGET(host, "http://rules.test/g", out.OnSuccess(), out.OnFail());
      http->ReplyLast(c.answer);
      EXPECT_TRUE(out.successes.empty() && out.failures.empty()) << "outcomes wait for the frame loop";
      Frames(2);
      if (c.success) {
        EXPECT_EQ(out.successes, std::vector<std::string>{c.answer.body});
        EXPECT_TRUE(out.failures.empty());
      } else {
        EXPECT_TRUE(out.successes.empty());
        ASSERT_EQ(out.failures.size(), 1u);
        EXPECT_EQ(out.failures[0], std::make_pair(c.code, c.error));
      }
    }
  }
}

TEST_F(FxBaseHttp, GetFailuresAlwaysLogWhilePostFailuresFollowTheSwitch) {
  FxBase::SetDebug(false);
  // Null callbacks are allowed: the failure is only logged.
  FxBase::HttpGET(host, "http://rules.test/g", nullptr, nullptr);
  http->ReplyLast(Answer(0, "", "Could not connect"));
  FxBase::HttpPostJson(host, "http://rules.test/p", BODY, KEY, nullptr, nullptr);
  http->ReplyLast(Answer(503, "busy", "Service Unavailable"));
  Frames(2);
  EXPECT_TRUE(Logged("fx: http request failed"));
  EXPECT_TRUE(Logged("fx:Could not connect"));
  // The POST text begins with "fx:" itself and the log puts its own mark before it, hence the
  // doubled one.
  EXPECT_FALSE(Logged("fx:fx:Service Unavailable"));

  FxBase::SetDebug(true);
  FxBase::HttpPostJson(host, "http://rules.test/p", BODY, KEY, nullptr, nullptr);
  http->ReplyLast(Answer(503, "busy", "Service Unavailable"));
  Frames(2);
  EXPECT_TRUE(Logged("fx:fx:Service Unavailable"));
  EXPECT_TRUE(Logged("fx:fx: msg from server: busy"));
}

TEST_F(FxBaseHttp, NoCallbackRunsOnceTheHostIsGone) {
  Outcome out;
  FxBase::HttpGET(host, "http://rules.test/g", out.OnSuccess(), out.OnFail());
  engine::GameObject::Destroy(host->gameObject());
  // Lets the destruction take effect before the answer arrives; the request itself is still open.
  Frames();
  http->ReplyLast(Answer(200, "{}"));
  Frames(2);
  EXPECT_TRUE(out.successes.empty() && out.failures.empty());
}

TEST_F(FxBaseHttp, AClientThatAnswersInsideSendIsHandledWithoutWaiting) {
  // The reply is there before the send returns. No frame runs in this test, so the failure must be
  // reported within the call.
  http->autoReply = [](const engine::HttpRequest&) { return Answer(0, "", "Could not resolve host"); };
  Outcome out;
  FxBase::HttpGET(host, "http://rules.test/g", out.OnSuccess(), out.OnFail());
  ASSERT_EQ(out.failures.size(), 1u);
  EXPECT_EQ(out.failures[0], std::make_pair(int64_t{0}, std::string("Could not resolve host")));
}

TEST(FxBaseMd5, KnownDigestsInLowercaseHex) {
  EXPECT_EQ(FxBase::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(FxBase::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(FxBase::MD5("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // UTF-8 bytes, no mark
}

TEST(FxJsonWriter, ExactTextOfEveryKindOfValue) {
  using J = nlohmann::ordered_json;
  struct Case {
    J value;
    std::string text;
  };
  // Keys must come out in the order of insertion, z before a; the library's plain json type would
  // sort them.
  J ordered = J::object();
  ordered["z"] = 1;
  ordered["a"] = J::object({{"k", J::array({1, "x", nullptr, true})}});
  const std::vector<Case> cases = {
      {ordered, R"({"z":1,"a":{"k":[1,"x",null,true]}})"},
      {"q\"b\\s/\b\f\n\r\t", R"("q\"b\\s/\b\f\n\r\t")"},
      {std::string("\x01\x1f\x7f"), R"("\u0001\u001f\u007f")"},
      {" ~", R"(" ~")"},
      {"\xC3\xA9\xE4\xB8\xAD", R"("\u00e9\u4e2d")"},
      {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
      {std::string("a\xFF" "b"), R"("a\ufffdb")"},
      {-42, "-42"},
      {int64_t{9007199254740993}, "9007199254740993"},
      {uint64_t{18446744073709551615u}, "18446744073709551615"},
      {0.1, "0.1"},
      {100.0, "100"},
      {1.5e300, "1.5e+300"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {J::array(), "[]"},
      {J::object(), "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(FxJson::Write(c.value), c.text);
}

TEST(FxBaseJudgeOp, ComparisonNames) {
  struct Case {
    double ori;
    const char* op;
    double value;
    bool result;
  };
  // moreThan and lessThan include equality, while more and less do not. An unknown or empty name
  // gives false, whatever the numbers: "bigger" is false even for 5 and 1.
  const Case cases[] = {
      {5, "moreThan", 5, true}, {4, "moreThan", 5, false}, {5, "more", 5, false},  {6, "more", 5, true},
      {5, "lessThan", 5, true}, {6, "lessThan", 5, false}, {5, "less", 5, false},  {4, "less", 5, true},
      {5, "equal", 5, true},    {5, "equal", 6, false},    {5, "bigger", 1, false}, {5, "", 5, false},
  };
  for (const auto& c : cases) EXPECT_EQ(FxBase::JudgeOp(c.ori, c.op, c.value), c.result) << c.ori << c.op << c.value;
}

TEST(FxBaseTime, TimeZoneIsWholeSignedHoursTowardZero) {
  // In these zone strings the sign is reversed: CST-8 lies 8 hours east of UTC. Minutes are
  // dropped toward zero, so 3:30 west gives -3, where rounding down would give -4.
  const std::pair<const char*, const char*> cases[] = {
      {"UTC0", "+0"}, {"CST-8", "+8"}, {"EST5", "-5"}, {"IST-5:30", "+5"}, {"NST3:30", "-3"}};
  for (auto [tz, expected] : cases) {
    ScopedTimeZone zone(tz);
    EXPECT_EQ(FxBase::GetTimeZone(), expected) << tz;
  }
}

TEST(FxBaseTime, TimestampsCountFromTheLocalEpochAndTruncate) {
  using namespace std::chrono;
  {
    ScopedTimeZone zone("UTC0");
    EXPECT_EQ(FxBase::ToTimestamp(FxBase::FromTimestamp(1'700'000'000)), 1'700'000'000);
    // The 999 milliseconds are cut off, not rounded up to 1001.
    EXPECT_EQ(FxBase::ToTimestamp(FxBase::FromTimestamp(1000) + milliseconds(999)), 1000);
  }
  ScopedTimeZone zone("CST-8");
  // FromTimestamp ignores the zone while ToTimestamp counts from the epoch in local time, so the
  // round trip is exact only in UTC; 8 hours east it comes back 28800 seconds lower.
  EXPECT_EQ(FxBase::ToTimestamp(FxBase::FromTimestamp(1'700'000'000)), 1'700'000'000 - 8 * 3600);
  EXPECT_EQ(FxBase::FromTimestamp(86400).time_since_epoch(), seconds(86400)) << "no zone attached";
}

using FxBaseFiles = FxTest;

TEST_F(FxBaseFiles, ShorterTextReplacesLongerAndMissingFilesReadAsNothing) {
  EXPECT_FALSE(FxBase::LoadFile("fx_config.dat").has_value());
  FxBase::SaveFile("fx_config.dat", "a long first text");
  // The file must be cut to the new length: overwriting only the first five characters would leave
  // "shortg first text".
  FxBase::SaveFile("fx_config.dat", "short");
  EXPECT_EQ(FxBase::LoadFile("fx_config.dat"), "short");
  EXPECT_EQ(engine::Files::Read(dataDir + "/fx_config.dat"), "short");
}

TEST_F(FxBaseFiles, AFailedWriteIsLoggedAndSwallowed) {
  // The folder is not created on demand, so the write fails. The caller gets no exception and
  // learns of it only from the log.
  FxBase::SaveFile("no-such-folder/fx_config.dat", "text");
  EXPECT_TRUE(Logged("fx:save file to no-such-folder/fx_config.datcatch exception"));
  EXPECT_FALSE(FxBase::LoadFile("no-such-folder/fx_config.dat").has_value());
}

using FxBaseLog = FxTest;

TEST_F(FxBaseLog, SdkLinesBeginWithTheMarkOnlyWhileSwitchedOn) {
  FxBase::SetDebug(false);
  FxBase::Log("hidden");
  FxBase::Log("hidden {}", 1);
  FxBase::LogException("hidden", "failure");
  EXPECT_TRUE(logLines.empty());
  FxBase::SetDebug(true);
  FxBase::Log("shown {}", 2);
  FxBase::Log("fx:parse json error x");
  FxBase::LogException("boom", "the failure");
  // The mark is added even to text that already begins with it. LogException gives two lines, and
  // only the first, the caller's message, carries the mark.
  EXPECT_EQ(logLines, (std::vector<std::string>{"fx:shown 2", "fx:fx:parse json error x", "fx:boom", "the failure"}));
}
