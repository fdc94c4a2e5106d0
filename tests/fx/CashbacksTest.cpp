// The game-side bridge: the engine's start from the attribution data, the game event and what
// its verdict collects, cash-out items and reviews, and the game manager's cash-feature flag.
#include "FxDocuments.h"
#include "FxTestSupport.h"
#include "fx/Cashbacks.h"
#include "fx/FxAchievementManager.h"
#include "fx/FxSdk.h"
#include "persistence/DataGameSave.h"
#include "services/LocalPublisherSdk.h"
#include "shell/GameManager.h"

using shell::CashBridge;
using shell::GameManager;
using shell::Singleton;
using fx::Cashbacks;
using fx::FxAchievementManager;
using fx::FxItem;
using fx::FxSdk;
using fx::FxStatus;

namespace {

// The publisher SDK as the tests drive it: the attribution data arrive when the test says (its
// adverts are the local SDK's).
class ScriptedPublisherSdk : public LocalPublisherSdk {
 public:
  // Empty until the bridge registers its listener; Deliver calls whatever was registered last.
  AttributionListener listener;
  // Kept in call order, since a test checks by index which event came first.
  std::vector<std::pair<std::string, PublisherStringMap>> events;
  int initializations = 0;

  // Reports success before it returns and never calls the failure callback, so the bridge needs no
  // extra frame to get past this step. The count is taken first and shows how many bridges really
  // started.
  void Initialize(std::function<void()> onSuccess, std::function<void(const PublisherError&)>) override {
    ++initializations;
    if (onSuccess) onSuccess();
  }
  void SetAttributionListener(AttributionListener l) override { listener = std::move(l); }
  std::string GetRegion() override { return "DE"; }
  std::string GetPlayerId() override { return "player-7"; }
  void LogCustomEvent(const std::string& name, const PublisherStringMap& params) override {
    events.emplace_back(name, params);
  }
  // The assertion leaves only this helper, not the calling test: with no listener registered a
  // failure is recorded and the empty function is not called, which would throw.
  void Deliver(const PublisherStringMap& data) {
    ASSERT_TRUE(listener) << "no attribution listener registered";
    listener(data);
  }
};

// One PassPP event that always passes with a fixed 300 cents, offered as `pick`.
std::string PassDocument(const std::string& pick) {
  // `pick` is pasted between two raw strings without escaping, so it must be plain text that can
  // stand inside a JSON string. The only currency here is PayPal, and its items are g0 and g1.
  return R"({"state":{"code":0},"data":{"globalConfig":{"config_version":"v-pass"},"totalConfigs":[{
    "currency":"PayPal",
    "item_config":[{"name":"g0","value":"500","item_conditions":[]},{"name":"g1","value":"1000","item_conditions":[]}],
    "pop_rule":[{"name":"event_with_rate","style":"direct","pick_condition":")" +
         pick + R"(","param":"100","event":"PassPP","coin_rule_name":"fixed_coin","coin_num":"300"}],
    "cash_rule":{"name":"cost_total","params":["0,0.5,50"]}}]}})";
}

// Sets up the parts around one bridge. Nothing asks for the rules until a test calls Deliver, so
// each test decides when the engine starts and what the server answers.
class Bridge : public FxTest {
 protected:
  std::shared_ptr<ScriptedPublisherSdk> sdk;
  GameManager* manager = nullptr;
  Cashbacks* bridge = nullptr;

  void SetUp() override {
    FxTest::SetUp();
    // Installed before the bridge exists, because the bridge initializes the SDK when it starts.
    // The fixture keeps its own pointer to drive the SDK afterwards.
    sdk = std::make_shared<ScriptedPublisherSdk>();
    PublisherSdk::Install(sdk);
    FxSdk::SetServer("http://rules.test", "zxcvbnmasd");
    // Time requests are answered at once; an empty result leaves every other request open, so the
    // rule request waits for the test's ReplyLast.
    http->autoReply = [](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
      if (r.url.ends_with("/timestamp")) return Answer(200, R"({"timestamp":1800000000123})");
      return std::nullopt;
    };
    manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject::Create("FxSdk")->AddComponent<FxSdk>(true);
    bridge = engine::GameObject::Create("Cashbacks")->AddComponent<Cashbacks>();
    Frames();  // the bridge starts
  }

  size_t RuleRequests() const { return http->CountTo("/v2/rule/get"); }
  // Searches from the newest request backwards, as other requests may have followed the rule
  // request. With none sent it gives a JSON null, whose fields compare unequal to the expected
  // text, so the check fails without a crash.
  nlohmann::json LastRuleBody() const {
    for (auto it = http->sent.rbegin(); it != http->sent.rend(); ++it)
      if (it->request.url.ends_with("/v2/rule/get")) return nlohmann::json::parse(it->request.body);
    return nullptr;
  }
  // Takes the engine from attribution data to open. The answer is handled in the frame loop, hence
  // the frames before the status is checked. Code that needs open rules, such as collecting cash,
  // must come after this call.
  void Open(const std::string& document = FULL_DOCUMENT) {
    sdk->Deliver({{"af_status", "Organic"}});
    http->ReplyLast(Answer(200, document));
    Frames(2);
    ASSERT_EQ(FxSdk::GetFxStatus(), FxStatus::FX_OPEN);
  }
};

TEST_F(Bridge, StartsOnceFromTheAttributionDataWithTheirChannel) {
  struct Case {
    PublisherStringMap data;
    std::string channel;
  };
  // The exact status "Organic" wins even over a media source. Any other status, lowercase
  // "organic" included, or none at all takes the channel from media_source.
  const Case cases[] = {
      {{{"af_status", "Organic"}}, "Organic"},
      {{{"af_status", "Organic"}, {"media_source", "fb_ads"}}, "Organic"},
      {{{"af_status", "Non-organic"}, {"media_source", "fb_ads"}}, "fb_ads"},
      {{{"af_status", "organic"}, {"media_source", "tiktok"}}, "tiktok"},
      {{{"media_source", "unity"}}, "unity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    // A bridge starts the engine only once, so each case needs a new one. The pair stays balanced:
    // the first TearDown ends the framework's own SetUp, and the framework's last TearDown ends
    // the final case.
    TearDown();
    SetUp();
    EXPECT_EQ(sdk->initializations, 1);
    sdk->Deliver(c.data);
    ASSERT_EQ(RuleRequests(), 1u);
    EXPECT_EQ(LastRuleBody()["channel"], c.channel);
    EXPECT_EQ(LastRuleBody()["puid"], "player-7");
    EXPECT_EQ(FxSdk::GetInitInfo().gameId, "gamdid");
    EXPECT_EQ(FxSdk::GetInitInfo().gameVersion, "gameversion");
    sdk->Deliver(c.data);
    EXPECT_EQ(RuleRequests(), 1u) << "a second delivery starts nothing";
  }
}

TEST_F(Bridge, AttributionWithoutAMediaSourceLogsAndStartsNothing) {
  // Raised beforehand, so that a flag left alone can be told from one that was cleared.
  manager->isFxOpen = true;
  sdk->Deliver({{"af_status", "Non-organic"}});
  RunFor(1);
  EXPECT_TRUE(LoggedStarting("InitFX >> Error: ")) << "the failure is logged";
  EXPECT_EQ(RuleRequests(), 0u);
  EXPECT_EQ(FxSdk::GetFxStatus(), FxStatus::NOT_INIT);
  EXPECT_TRUE(manager->isFxOpen) << "the flag stays as it was";
  // The failed attempt must not use up the single start.
  sdk->Deliver({{"af_status", "Organic"}});
  EXPECT_EQ(RuleRequests(), 1u) << "a later, complete delivery still starts the engine";
}

TEST_F(Bridge, TheEnginesOutcomeSetsTheCashFeatureFlagAndItsEventsReachThePublisher) {
  Open();
  EXPECT_TRUE(manager->isFxOpen);
  EXPECT_TRUE(Logged("Init Success >> fx is open success with config: v7"));
  EXPECT_TRUE(Logged("GetConditions >> g1: 1000")) << "the start logs item 1";
  // Stops the test here if events are missing, since the lines below index the first two.
  ASSERT_GE(sdk->events.size(), 2u);
  EXPECT_EQ(sdk->events[0].first, "fx_open");
  EXPECT_EQ(sdk->events[0].second, (PublisherStringMap{{"is_open", "1"}}));
  EXPECT_EQ(sdk->events[1].first, "fx_status");
}

TEST_F(Bridge, RefusedOrUnreadableRulesCloseTheCashFeatures) {
  manager->isFxOpen = true;
  // Two different failures follow. Text that is not JSON clears the flag but leaves the engine
  // trying, and the rules are asked for again within 11 seconds. A readable answer with state code
  // 1 is a refusal and ends in FX_CLOSE.
  sdk->Deliver({{"af_status", "Organic"}});
  http->ReplyLast(Answer(200, "<html>maintenance</html>"));
  Frames(2);
  EXPECT_FALSE(manager->isFxOpen) << "an unreadable answer clears the flag at once";
  // Raised again so that the second clearing, by the refusal, is seen on its own.
  manager->isFxOpen = true;
  RunFor(11, [&] { return RuleRequests() == 2; });
  ASSERT_EQ(RuleRequests(), 2u);
  http->ReplyLast(Answer(200, R"({"state":{"code":1}})"));
  Frames(2);
  EXPECT_EQ(FxSdk::GetFxStatus(), FxStatus::FX_CLOSE);
  EXPECT_FALSE(manager->isFxOpen);
  EXPECT_TRUE(Logged("Init Fail >> fx is open fail with msg: did not pass the rule"));
}

TEST_F(Bridge, TheGameEventCollectsWhatItsVerdictGrants) {
  struct Case {
    std::string pick;
    bool watchAd;
    float collected;
  };
  // The event is worth 300. "double" pays half without the advert, 150, and the full 300 with it;
  // "ad" pays nothing unless it was watched; "direct" and "nopop" pay 300 with no advert.
  const Case cases[] = {
      {"double", false, 150}, {"double", true, 300}, {"ad", false, 0},
      {"ad", true, 300},      {"direct", false, 300}, {"nopop", false, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pick + (c.watchAd ? " watched" : " not watched"));
    TearDown();
    SetUp();
    Open(PassDocument(c.pick));
    bridge->SendEvent(c.watchAd);
    EXPECT_EQ(bridge->GetCash(), c.collected);
    EXPECT_EQ(bridge->GetRandomCash(), c.collected) << "a fixed coin is still drawn cash";
    // Counts collections, not cents: one for any amount, and none where an unwatched advert paid
    // nothing.
    EXPECT_EQ(FxAchievementManager::GetAchievement("get_cash_number", "PayPal"), c.collected > 0 ? 1 : 0);
  }
}

TEST_F(Bridge, ARefusedGameEventCollectsNothing) {
  // Sent before the rules have arrived, so the engine itself refuses it.
  bridge->SendEvent(true);
  EXPECT_TRUE(Logged("SentEvent >> fxsdk is not init"));
  Open(PassDocument("direct"));
  // The name the bridge starts with matches the document's event, as the collections in the test
  // above show; changing it leaves the open engine without a match.
  bridge->eventName = "Unknown";
  bridge->SendEvent(true);
  EXPECT_TRUE(Logged("SentEvent >> not found this event pop manager"));
  // Read while the engine is open. Before that a read gives 0 whatever is stored, and this check
  // would prove nothing.
  EXPECT_EQ(bridge->GetCash(), 0);
}

TEST_F(Bridge, CountersBeforeAndAfterTheEngineOpens) {
  // Before the engine opens, setting a counter is stored while adding to it and collecting cash
  // are dropped. Hence 40 and not 45 after Open, and later 29 cents and not 149.
  bridge->SetAchievementValue("gem", 40);
  bridge->AddAchievementValue("gem", 5);
  bridge->CollectCashAmount(120);
  EXPECT_EQ(bridge->GetAchievement("gem"), 0) << "reads give 0 until open";
  EXPECT_EQ(bridge->GetCash(), 0) << "collections are dropped until open";
  Open();
  EXPECT_EQ(bridge->GetAchievement("gem"), 40) << "only the set went through";
  bridge->AddAchievementValue("gem", 5);
  // Amounts are rounded to whole cents: cutting off the fraction would give 28. The sum lands in
  // the fixed balance, unlike the event's coins, which count as random cash.
  bridge->CollectCashAmount(28.9999f);  // $0.29 × 100 in floats
  EXPECT_EQ(bridge->GetAchievement("gem"), 45);
  EXPECT_EQ(bridge->GetCash(), 29);
  EXPECT_EQ(bridge->GetFixCash(), 29);
  EXPECT_TRUE(Logged("GetAchievement >> achievementName: gem, gem: 45"));
}

TEST_F(Bridge, ItemsComeFromTheRulesOfItsCurrency) {
  EXPECT_EQ(bridge->GetItem(2).name, "");
  EXPECT_EQ(bridge->GetItem(2).value, 0);
  EXPECT_TRUE(Logged("GetConditions >> do not have this currency: PayPal"));
  Open();
  struct Case {
    int index;
    std::string name;
    int32_t value;
  };
  // An index past the end or below zero falls back to the first item, so 3 and -1 both give g0.
  const Case cases[] = {{0, "g0", 500}, {2, "g2", 2000}, {3, "g0", 500}, {-1, "g0", 500}};
  for (const auto& c : cases) {
    FxItem item = bridge->GetItem(c.index);
    EXPECT_EQ(item.name, c.name) << c.index;
    EXPECT_EQ(item.value, c.value) << c.index;
  }
  EXPECT_EQ(bridge->GetItem(2).conditions.size(), 2u);
  // The currency is read at each call, so changing it takes effect at once; one without rules
  // gives an empty item, not the fallback g0.
  bridge->currency = "Gems";
  EXPECT_EQ(bridge->GetItem(0).name, "");
}

TEST_F(Bridge, AReviewCallsOneOfItsCallbacksOnceAndOnlyWhileOpen) {
  int successes = 0;
  std::vector<std::pair<int64_t, std::string>> fails;
  auto send = [&](int index) {
    bridge->SendReview(
        "player@mail.test", index, [&](const std::string&) { ++successes; },
        [&](int64_t code, const std::string& message) { fails.emplace_back(code, message); });
  };
  send(0);
  RunFor(1);
  EXPECT_EQ(http->CountTo("/v2/cash/review"), 0u) << "not open: nothing sent";
  // Neither count can be negative, so a sum of 0 means that neither callback ran.
  EXPECT_EQ(successes + fails.size(), 0u);

  Open();
  // Enough for one g2 at 2000. The refused review must not charge it: only then does the accepted
  // one leave 2500 - 2000 = 500.
  bridge->CollectCashAmount(2500);
  send(2);
  ASSERT_EQ(http->CountTo("/v2/cash/review"), 1u);
  auto body = nlohmann::json::parse(http->sent.back().request.body);
  EXPECT_EQ(body["cash_info"]["paypal_account"], "paypal_account");
  EXPECT_EQ(body["cash_info"]["email"], "player@mail.test");
  EXPECT_EQ(body["cash_info"]["item_name"], "g2");
  // The HTTP status is 200, but the body's state code decides: 3 reaches the fail callback as its
  // code.
  http->ReplyLast(Answer(200, R"({"state":{"code":3},"data":{}})"));
  Frames(2);
  EXPECT_EQ(fails, (std::vector<std::pair<int64_t, std::string>>{{3, "review is not pass right now."}}));
  EXPECT_TRUE(Logged("Review Fail >> send review fail 3 review is not pass right now."));

  send(2);
  http->ReplyLast(Answer(200, R"({"state":{"code":0},"data":{"review_id":"r-42"}})"));
  Frames(2);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(fails.size(), 1u);
  EXPECT_TRUE(Logged("Review Success >> send review success r-42"));
  EXPECT_EQ(bridge->GetCash(), 500);

  bridge->currency = "Gems";
  // Fails inside the call, with no request and no frame needed; the request count stays at the 2
  // sent before.
  send(0);
  EXPECT_EQ(http->CountTo("/v2/cash/review"), 2u) << "no rules for the currency: nothing sent";
  ASSERT_EQ(fails.size(), 2u);
  EXPECT_EQ(fails[1].second, "do not have this currency");
}

TEST_F(Bridge, OneBridgeServesTheGameManager) {
  // Both sides are compared as CashBridge pointers, because the base part of an object may lie at
  // another address than the whole.
  EXPECT_EQ(CashBridge::Instance(), static_cast<CashBridge*>(bridge));
  EXPECT_TRUE(bridge->gameObject()->survivesSceneLoad());
  engine::GameObject::Create("Cashbacks (2)")->AddComponent<Cashbacks>();
  // Gives the second bridge its chance to start, so that the unchanged instance and the single
  // initialization mean something.
  Frames();
  EXPECT_EQ(Singleton<Cashbacks>::Instance(), bridge);
  EXPECT_EQ(CashBridge::Instance(), static_cast<CashBridge*>(bridge));
  EXPECT_EQ(sdk->initializations, 1) << "the duplicate does not start";
  engine::GameObject::Destroy(bridge->gameObject());
  Frames();
  EXPECT_EQ(CashBridge::Instance(), nullptr);
  // The SDK still holds the listener of the destroyed bridge, and Deliver demands one. Calling it
  // must do nothing: no rule request goes out.
  sdk->Deliver({{"af_status", "Organic"}});
  EXPECT_EQ(RuleRequests(), 0u) << "a gone bridge starts nothing";
}

}  // namespace
