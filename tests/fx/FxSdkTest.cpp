#include "FxDocuments.h"
#include "FxTestSupport.h"
#include "engine/core/SceneManager.h"
#include "fx/FxCallbackManager.h"
#include "fx/FxConfigManager.h"
#include "engine/platform/Device.h"
#include "fx/FxSdk.h"
#include "fx/FxStore.h"

using namespace fx;

namespace {
constexpr const char* KEY = "zxcvbnmasd";
// The last 123 milliseconds would be lost if the engine cut the time to whole seconds.
constexpr int64_t SERVER_MS = 1'800'000'000'123;

class Facade : public FxTest {
 protected:
  // Owned by its game object; the pointer is dead once that object is destroyed.
  FxSdk* sdk = nullptr;
  std::vector<std::string> opened, failedToOpen;
  std::vector<std::pair<std::string, FxStringMap>> uploads;

  // The device facts are fixed, so the requests don't depend on the machine. The automatic time
  // answer must be in place before the facade is created, because the facade asks for the time
  // without being told to. Returning nullopt leaves any other request open until the test calls
  // ReplyLast.
  void SetUp() override {
    FxTest::SetUp();
    FxSdk::SetServer("http://rules.test", KEY);
    engine::Device::SetFacts(engine::DeviceFacts{"Desk", "English", "US", "Linux 6"});
    http->autoReply = [](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
      if (r.url.ends_with("/timestamp")) return Answer(200, R"({"timestamp":)" + std::to_string(SERVER_MS) + "}");
      return std::nullopt;
    };
    sdk = engine::GameObject::Create("FxSdk")->AddComponent<FxSdk>(true);
  }
  // The upload callback is set before Init, so the uploads made on opening or closing are caught
  // as well.
  void Init() {
    FxSdk::SetCollectLogDelegate([this](const std::string& e, const FxStringMap& p) { uploads.emplace_back(e, p); });
    FxSdk::Init(InitInfo("gamdid", "gameversion", "puid-1", "Organic"),
                [this](std::shared_ptr<FxConfig> c) { opened.push_back(c->configVersion); },
                [this](const std::string& msg) { failedToOpen.push_back(msg); });
  }
  // Replies to the newest request, which right after Init is the rule request. The two frames let
  // the answer through to the callbacks.
  void Open(const std::string& document = FULL_DOCUMENT) {
    Init();
    http->ReplyLast(Answer(200, document));
    Frames(2);
  }
  // Searches from the newest request backwards and gives null when none matches. The result points
  // into the client's record of sent requests and is not a copy.
  const engine::HttpRequest* LastTo(const std::string& urlEnd) const {
    for (auto it = http->sent.rbegin(); it != http->sent.rend(); ++it)
      if (it->request.url.ends_with(urlEnd)) return &it->request;
    return nullptr;
  }
};
}  // namespace

// The later facade gives way, not the earlier one. A handle to its object is taken before the
// frame, since the raw pointer can't be used once the object is gone.
TEST_F(Facade, OneFacadePerRunAndItSurvivesSceneLoads) {
  EXPECT_EQ(FxSdk::instance.get(), sdk);
  EXPECT_TRUE(sdk->gameObject()->survivesSceneLoad());
  auto* second = engine::GameObject::Create("FxSdk (2)")->AddComponent<FxSdk>();
  auto secondObject = second->gameObject()->handle();
  Frames();
  EXPECT_FALSE(secondObject) << "the later facade destroys its object";
  EXPECT_EQ(FxSdk::instance.get(), sdk);
  EXPECT_TRUE(Logged("fx:fx:object exists!"));
  EXPECT_EQ(http->CountTo("/timestamp"), 1u) << "only the first asks for the server's time";
  EXPECT_EQ(FxStore::GetInt("active_day"), 1) << "the first's day bookkeeping ran";
}

// InitInfo copies the advertising id at the moment it is built. One built before the id has
// arrived therefore holds an empty id, and one built two frames later holds the real one.
TEST_F(Facade, TheAdvertisingIdArrivesAfterCreationAndGoesIntoLaterInitInfo) {
  EXPECT_EQ(FxSdk::idfa, "");
  EXPECT_EQ(InitInfo("g", "v", "p", "c").idfa, "");
  Frames(2);
  const std::string id = engine::Device::AdvertisingId();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(FxSdk::idfa, id);
  InitInfo info("g", "v", "p", "c");
  EXPECT_EQ(info.ToString(), "g v p c " + id + " android");
}

// The second Init comes while the first is still waiting; it must send no request and add no
// second call of the callbacks. After the opening, fx_open is uploaded first and the counters
// follow with fx_status.
TEST_F(Facade, StartingTwiceSendsOneRuleRequestAndOpensOnce) {
  EXPECT_EQ(FxSdk::GetFxStatus(), FxStatus::NOT_INIT);
  Init();
  EXPECT_EQ(FxSdk::GetFxStatus(), FxStatus::INITING);
  Init();
  EXPECT_EQ(http->CountTo("/v2/rule/get"), 1u);
  EXPECT_EQ(FxSdk::GetInitInfo().puid, "puid-1");
  http->ReplyLast(Answer(200, FULL_DOCUMENT));
  Frames(2);
  EXPECT_EQ(FxSdk::GetFxStatus(), FxStatus::FX_OPEN);
  EXPECT_EQ(opened, std::vector<std::string>{"v7"});
  EXPECT_TRUE(failedToOpen.empty());
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(uploads[0].first, "fx_open");
  EXPECT_EQ(uploads[0].second.at("is_open"), "1");
  EXPECT_EQ(uploads[1].first, "fx_status");
  EXPECT_NE(uploads[1].second.at("archieves").find(R"("FX_SDK_active_day-1":"1")"), std::string::npos);
  EXPECT_TRUE(LoggedStarting("fx:upload log:fx_open {\"is_open\":\"1\"}"));
}

namespace {
// One way for the engine to close, with the message the game gets and the upload it makes.
struct Closing {
  const char* name;
  std::optional<std::string> answer;  // nothing: the server is unreachable
  std::string message;
  std::string isOpen;  // the "fx_open" upload, "" when none is made
};
// Lets GoogleTest print the case by name in place of its raw bytes.
void PrintTo(const Closing& c, std::ostream* os) { *os << c.name; }
class FacadeClosing : public Facade, public ::testing::WithParamInterface<Closing> {};
}  // namespace

TEST_P(FacadeClosing, TheEngineClosesWithItsMessage) {
  const Closing& c = GetParam();
  if (c.answer) {
    Open(*c.answer);
  } else {
    Init();
    // The engine is given three failed attempts. After each one, time runs for up to 11 seconds
    // and stops as soon as a new request is waiting, so the next reply has something to answer.
    for (int i = 0; i < 3; ++i) {
      http->ReplyLast(Answer(0, "", "Could not connect"));
      RunFor(11, [&] { return http->sent.back().done != nullptr; });
    }
    Frames(2);
  }
  EXPECT_EQ(FxSdk::GetFxStatus(), FxStatus::FX_CLOSE);
  EXPECT_EQ(failedToOpen, std::vector<std::string>{c.message});
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(FxSdk::ShowCollectWithEvent("Make8PP", "PayPal").reason, "fxsdk is not init");
  // An unreachable server leads to no upload at all, while a server that answers with a refusal
  // gives one with is_open "0".
  ASSERT_EQ(uploads.size(), c.isOpen.empty() ? 0u : 1u);
  if (!c.isOpen.empty()) {
    EXPECT_EQ(uploads[0].second.at("is_open"), c.isOpen);
  }
}

// State code 1001 has its own message; code 1 gets the general one. The names become part of the
// test names, so they must be unique and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, FacadeClosing,
                         ::testing::Values(Closing{"Unreachable", std::nullopt, "did not get the rule config", ""},
                                           Closing{"Code1001", R"({"state":{"code":1001}})", "have no the currency", "0"},
                                           Closing{"Code1", R"({"state":{"code":1}})", "did not pass the rule", "0"}),
                         [](const ::testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

// Waiting for the rules counts as not open. In the document Make8PP is a double offer with a
// random coin: the bracket gives 10 to 49 cents, and halving turns that into 5 to 24. The refusal
// for the unknown currency doesn't touch the interval, which starts with the shown popup.
TEST_F(Facade, DecisionsNeedAnOpenEngineAndAKnownCurrency) {
  EXPECT_EQ(FxSdk::ShowCollectWithEvent("Make8PP", "PayPal").reason, "fxsdk is not init");
  Init();
  EXPECT_EQ(FxSdk::ShowCollectWithEvent("Make8PP", "PayPal").reason, "fxsdk is not init");
  http->ReplyLast(Answer(200, FULL_DOCUMENT));
  Frames(2);
  EXPECT_EQ(FxSdk::ShowCollectWithEvent("Make8PP", "Gem").reason, "Currency is not exists");
  CanShowResult r = FxSdk::ShowCollectWithEvent("Make8PP", "PayPal");
  EXPECT_TRUE(r.canShow);
  EXPECT_EQ(r.pickCondition, PickCondition::doubleRule);
  EXPECT_GE(r.value, 5);
  EXPECT_LT(r.value, 25);
  EXPECT_EQ(FxSdk::ShowCollectWithEvent("Make8PP", "PayPal").reason, "block by interval 1");
}

// Before opening, adding and collecting are dropped while setting is stored. So gem is 40 at
// first, and the 5 added after opening makes 45. The early checks read FxAchievementManager,
// because the facade itself answers 0 until it is open.
TEST_F(Facade, CountersBeforeAndAfterOpening) {
  FxSdk::AchievementAddValue("gem", 5, "PayPal");
  FxSdk::AchievementAddValue("plain", 5);
  FxSdk::CollectCash(100, "PayPal", CashType::fixType);
  FxSdk::AchievementSetValue("gem", 40.f, "PayPal");
  FxSdk::AchievementSetValue("level", 3);
  EXPECT_EQ(FxAchievementManager::GetAchievement("gem", "PayPal"), 40) << "only setting works before opening";
  EXPECT_EQ(FxAchievementManager::GetAchievement("plain"), 0);
  EXPECT_EQ(FxAchievementManager::GetAchievement("level"), 3);
  EXPECT_EQ(FxAchievementManager::GetCash("PayPal"), 0);
  EXPECT_EQ(FxSdk::GetAchievement("gem", "PayPal"), 0) << "reads give 0 until open";
  EXPECT_FALSE(FxSdk::GetAllAchievement().has_value());

  Open();
  FxSdk::AchievementAddValue("gem", 5, "PayPal");
  // One collection of the fixed type raises the total balance, the balance of fixed cash and the
  // number of collections together.
  FxSdk::CollectCash(100, "PayPal", CashType::fixType);
  EXPECT_EQ(FxSdk::GetAchievement("gem", "PayPal"), 45);
  EXPECT_EQ(FxSdk::GetAchievement("cash_amount", "PayPal"), 100);
  EXPECT_EQ(FxSdk::GetAchievement("fix_cash_amount", "PayPal"), 100);
  EXPECT_EQ(FxSdk::GetAchievement("get_cash_number", "PayPal"), 1);
  EXPECT_EQ(FxSdk::GetAllAchievement()->at("FX_SDK_level-3"), "3");
}

// Two acceptances of the same 500 item take the balance from 550 to 50 and then to -450. The
// second request is sent although the balance no longer covers it.
TEST_F(Facade, AReviewIsSignedAndOrderedAndAnAcceptanceTakesTheItemOut) {
  Open();
  FxSdk::CollectCash(550, "PayPal", CashType::randomType);
  std::vector<std::string> ids;
  FxItem item = FxSdk::GetFxConfig()->GetRule("PayPal")->GetFxItemByIndex(0);
  FxSdk::SendReview("a@b.co", "paypal_account", item, "PayPal", [&](const std::string& id) { ids.push_back(id); },
                    nullptr);
  const engine::HttpRequest* r = LastTo("/v2/cash/review");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->headers.at("sign"), FxBase::MD5(r->body + KEY));
  // The idfa is empty because Init ran before any frame could deliver the id. Only the start of
  // the body is compared, up to the achievements, whose full content isn't fixed here.
  std::string head = R"({"game_id":"gamdid","pn":"com.pipmerge.game","puid":"puid-1","idfa":"","currency":"PayPal",)"
                     R"("system":"android","cash_info":{"amount":550,"paypal_account":"paypal_account","email":"a@b.co",)"
                     R"("item_name":"g0","item_value":500},"condition_info":{"config_version":"v7","achievement":{)";
  EXPECT_EQ(r->body.substr(0, head.size()), head);
  EXPECT_NE(r->body.find(R"("cash_amount":"550")"), std::string::npos);

  http->ReplyLast(Answer(200, R"({"state":{"code":0},"data":{"review_id":"r1"}})"));
  Frames(2);
  EXPECT_EQ(ids, std::vector<std::string>{"r1"});
  EXPECT_EQ(FxAchievementManager::GetCash("PayPal"), 50);
  FxSdk::SendReview("a@b.co", "paypal_account", item, "PayPal", [&](const std::string& id) { ids.push_back(id); },
                    nullptr);
  http->ReplyLast(Answer(200, R"({"state":{"code":0},"data":{"review_id":"r2"}})"));
  Frames(2);
  // Accepted ids are appended to one stored string with commas between them.
  EXPECT_EQ(FxStore::GetString("review_ids", ""), "r1,r2");
  EXPECT_EQ(FxAchievementManager::GetCash("PayPal"), -450) << "the server, not the engine, judges the balance";
}

// The code tells the kinds of failure apart: the state code when the server refuses, the HTTP
// status when the request fails, and 0 when no answer came or it can't be used. An accepted answer
// with a missing or empty review id counts as a failure too.
TEST_F(Facade, RefusedFailedOrUnreadableReviewsCallFailOnceAndKeepTheBalance) {
  struct Case {
    engine::HttpResponse answer;
    int64_t code;
    std::string message;
  };
  const Case cases[] = {
      {Answer(200, R"({"state":{"code":3},"data":{}})"), 3, "review is not pass right now."},
      {Answer(401, "", "Unauthorized"), 401, "Unauthorized"},
      {Answer(0, "", "Timeout was reached"), 0, "Timeout was reached"},
      {Answer(200, "<html/>"), 0, "review answer is not readable"},
      {Answer(200, R"({"state":{"code":0},"data":{}})"), 0, "review answer is not readable"},
      {Answer(200, R"({"state":{"code":0},"data":{"review_id":""}})"), 0, "review answer has no review id"},
  };
  Open();
  FxSdk::CollectCash(900, "PayPal", CashType::randomType);
  FxItem item{"g1", 500, {}};
  // The cases share one open engine, so the balance of 900 must outlast each failure for the next
  // case to hold.
  for (const auto& c : cases) {
    int successes = 0;
    std::vector<std::pair<int64_t, std::string>> fails;
    FxSdk::SendReview("a@b.co", "paypal_account", item, "PayPal", [&](const std::string&) { ++successes; },
                      [&](int64_t code, const std::string& m) { fails.emplace_back(code, m); });
    http->ReplyLast(c.answer);
    Frames(2);
    EXPECT_EQ(successes, 0) << c.message;
    ASSERT_EQ(fails.size(), 1u) << c.message;
    EXPECT_EQ(fails[0], std::make_pair(c.code, c.message));
    EXPECT_EQ(FxAchievementManager::GetCash("PayPal"), 900);
  }
  EXPECT_EQ(FxStore::GetString("review_ids", ""), "");
}

// The 20 seconds give a delayed or repeated send time to show itself. Neither callback may run, so
// a caller gets no sign that the call was dropped.
TEST_F(Facade, AReviewWhileNotOpenIsDroppedSilently) {
  bool called = false;
  FxSdk::SendReview("a@b.co", "paypal_account", FxItem{"g0", 500, {}}, "PayPal", [&](const std::string&) { called = true; },
                    [&](int64_t, const std::string&) { called = true; });
  RunFor(20);
  EXPECT_EQ(LastTo("/v2/cash/review"), nullptr);
  EXPECT_FALSE(called);
}

// The UTC reading is the server's time less 8 hours: 8 × 3600 × 1000 = 28800000 ms.
TEST_F(Facade, ServerTimeAndItsUtcReadingDifferByEightHours) {
  std::vector<int64_t> got;
  FxSdk::GetServerTime([&](int64_t ms) { got.push_back(ms); }, nullptr);
  FxSdk::GetServerTimeUTC([&](int64_t ms) { got.push_back(ms); }, nullptr);
  Frames(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], SERVER_MS);
  EXPECT_EQ(got[0] - got[1], 28800000);

  std::vector<std::pair<int64_t, std::string>> fails;
  // The automatic answer is swapped between the two calls and each request gets the one in force
  // when it was sent. The first is HTTP 200 without the expected field and so fails with code 0;
  // the second passes on its status 503.
  http->autoReply = [](const engine::HttpRequest&) { return std::optional(Answer(200, R"({"time":1})")); };
  FxSdk::GetServerTime(nullptr, [&](int64_t code, const std::string& m) { fails.emplace_back(code, m); });
  http->autoReply = [](const engine::HttpRequest&) { return std::optional(Answer(503, "", "Service Unavailable")); };
  FxSdk::GetServerTimeUTC(nullptr, [&](int64_t code, const std::string& m) { fails.emplace_back(code, m); });
  Frames(2);
  EXPECT_EQ(fails, (std::vector<std::pair<int64_t, std::string>>{{0, "the time answer is not readable"},
                                                                 {503, "Service Unavailable"}}));
}

// The frame completes the destruction, so no facade is left when the calls are made. No frames
// follow, so both failures must arrive inside the calls themselves, and the status stays NOT_INIT.
TEST_F(Facade, WithoutAFacadeStartingAndTimeRequestsFailAtOnce) {
  engine::GameObject::Destroy(sdk->gameObject());
  Frames();
  std::vector<std::string> fails;
  FxSdk::Init(InitInfo("g", "v", "p", "c"), nullptr, [&](const std::string& m) { fails.push_back(m); });
  FxSdk::GetServerTime(nullptr, [&](int64_t, const std::string& m) { fails.push_back(m); });
  EXPECT_EQ(fails.size(), 2u);
  EXPECT_EQ(FxSdk::GetFxStatus(), FxStatus::NOT_INIT);
}

TEST_F(Facade, UploadLogForwardsToTheAnalyticsCallback) {
  FxSdk::SetCollectLogDelegate([this](const std::string& e, const FxStringMap& p) { uploads.emplace_back(e, p); });
  FxSdk::UploadLog("level_end", {{"level", "3"}, {"name", "caf\xC3\xA9"}});
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].second.at("level"), "3");
  EXPECT_TRUE(Logged(R"(fx:upload log:level_end {"level":"3","name":"caf\u00e9"})"));
}
