// The rule configuration: the shipped rules make a complete PayPal rule set, and the loader takes
// a document whole or refuses it, by the game's own type rules.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/backend/Engine.h"
#include "server/RuleConfig.h"

namespace {

using rules::RuleConfig;

class RuleConfigs : public ::testing::Test {
 protected:
  // The engine is reset on both sides of a test, so state left by an earlier test does not reach
  // this one, nor this one's the next.
  void SetUp() override { engine::Engine::ResetAll(); }
  void TearDown() override { engine::Engine::ResetAll(); }

  static RuleConfig Shipped(const std::string& file = "default.json") {
    std::string error;
    auto config = RuleConfig::Load(std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/" + file, error);
    EXPECT_TRUE(config) << error;
    return config.value_or(RuleConfig());
  }
};

// Both shipped rule files: the default rules and the balanced ones.
TEST_F(RuleConfigs, ShippedRulesAreACompletePayPalRuleSet) {
  for (const char* file : {"default.json", "balanced.json"}) {
    SCOPED_TRACE(file);
    const RuleConfig config = Shipped(file);
    EXPECT_EQ(config.Code(), 0);
    EXPECT_FALSE(config.ConfigVersion().empty());
    const rules::RuleSet* set = config.Find("PayPal");
    ASSERT_NE(set, nullptr);

    // Cash-out offers g0 to g3, dearer one after another, each activated by watching videos.
    ASSERT_EQ(set->items.size(), 4u);
    for (size_t i = 0; i < set->items.size(); ++i) {
      const rules::RuleItem& item = set->items[i];
      SCOPED_TRACE(item.name);
      EXPECT_EQ(item.name, "g" + std::to_string(i));
      if (i > 0) {
        EXPECT_GT(item.value, set->items[i - 1].value);
      }
      ASSERT_EQ(item.conditions.size(), 1u);
      EXPECT_EQ(item.conditions[0].name, "ad_times");
      EXPECT_EQ(item.conditions[0].op, "moreThan");
      EXPECT_GT(item.conditions[0].param, 0);
      if (i > 0) {
        EXPECT_GE(item.conditions[0].param, set->items[i - 1].conditions[0].param);
      }
    }

    // An event manager for each event the game sends. The gift event must never be refused: the
    // game shows the verdict's amount whatever it says, and a refusal would show a $0 gift.
    const rules::RulePop* gift = nullptr;
    const rules::RulePop* exchange = nullptr;
    for (const rules::RulePop& pop : set->pops) {
      if (pop.event == "Make8PP") gift = &pop;
      if (pop.event == "PassPP") exchange = &pop;
    }
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(gift->name, "event_with_interval");
    EXPECT_EQ(gift->param, 0);
    EXPECT_NE(exchange->name, "global_date_limit");

    // Brackets from a balance of 0 upward, each drawing at least one cent, smaller as the balance
    // grows (the maximum is exclusive in the game's draw).
    EXPECT_EQ(set->cashRuleName, "cost_total");
    ASSERT_GE(set->brackets.size(), 2u);
    EXPECT_EQ(set->brackets[0].minAmount, 0);
    for (size_t i = 0; i < set->brackets.size(); ++i) {
      const rules::RuleBracket& b = set->brackets[i];
      SCOPED_TRACE("bracket " + std::to_string(i));
      EXPECT_GE(b.randMin, 1);
      EXPECT_GT(b.randMax, b.randMin);
      if (i > 0) {
        EXPECT_LT(b.randMax, set->brackets[i - 1].randMax);
      }
    }
    // The first offer can be reached by gifts from the first two brackets.
    ASSERT_GE(set->brackets.size(), 3u);
    EXPECT_LE(set->items[0].value, set->brackets[2].minAmount);
    // The default's lies past the first bracket (the balanced rules' $1 lies within it).
    if (std::string(file) == "default.json") EXPECT_LT(set->brackets[1].minAmount, set->items[0].value);

    // Every text the rules point to, in English and Chinese.
    std::vector<std::string> ids;
    for (const rules::RuleItem& item : set->items) {
      ids.push_back(item.name);
      for (const auto& condition : item.conditions) ids.push_back(condition.textId);
    }
    for (const std::string& id : ids) {
      SCOPED_TRACE(id);
      ASSERT_TRUE(set->texts.contains(id));
      EXPECT_FALSE(set->texts.at(id).at("en").empty());
      EXPECT_FALSE(set->texts.at(id).at("zh").empty());
    }
  }
}

// The balanced rules pay each order with its own activation videos: at the rewarded videos'
// assumed eCPM ($10 for 1,000, a cent a video) they bring more than 1 / 0.7 of the order's value.
TEST_F(RuleConfigs, TheBalancedRulesAskForMoreVideosThanEachOrderCostsAtTheAssumedEcpm) {
  const RuleConfig config = Shipped("balanced.json");
  EXPECT_NE(config.ConfigVersion(), Shipped("default.json").ConfigVersion());
  const rules::RuleSet* set = config.Find("PayPal");
  ASSERT_NE(set, nullptr);
  constexpr double kCentsPerVideo = 10.0 * 100 / 1000;
  for (const rules::RuleItem& item : set->items) {
    SCOPED_TRACE(item.name);
    ASSERT_EQ(item.conditions.size(), 1u);
    EXPECT_GT(item.conditions[0].param * kCentsPerVideo * 0.7, item.value);
    // An exchange offer is whole dollars: an item of less than one would be an offer of $0.
    EXPECT_GE(item.value, 100);
  }
}

TEST_F(RuleConfigs, TheAnswerIsTheShippedDocument) {
  const RuleConfig config = Shipped();
  std::string error;
  // Parsing the answer and asking for it again must give the same text, so a round trip neither
  // drops nor rewrites a member.
  const auto again = RuleConfig::Parse(config.AnswerText(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->AnswerText(), config.AnswerText());
  // The value is still the decimal string "1000" in the answer, although the loader holds it as a
  // number for its own use.
  EXPECT_EQ(nlohmann::json::parse(config.AnswerText())["data"]["totalConfigs"][0]["item_config"][0]["value"], "1000");
}

// A small valid document; each case changes one member.
nlohmann::ordered_json Base() {
  // The types here matter as much as the values: the item value and the pop param are decimal
  // strings, the condition param is a plain number, and a text may be null.
  return nlohmann::ordered_json::parse(R"({
    "state": {"code": 0},
    "data": {
      "globalConfig": {"config_version": "v1"},
      "totalConfigs": [{
        "currency": "PayPal",
        "item_config": [{"name": "g0", "value": "500",
                         "item_conditions": [{"name": "ad_times", "param": 3, "text_id": "t", "op": "moreThan"}]}],
        "pop_rule": [{"name": "event_with_rate", "style": "levitate", "pick_condition": "ad", "param": "30",
                      "event": "Make8PP", "coin_rule_name": "rand_coin"}],
        "cash_rule": {"name": "cost_total", "params": ["0,0.1,0.5", "5,0.01,0.05"]},
        "text_map": {"t": {"en": "Watch", "zh": null}}
      }]
    }})");
}

TEST_F(RuleConfigs, DocumentsParseWholeOrNotAtAll) {
  using Json = nlohmann::ordered_json;
  struct Case {
    const char* name;
    std::string pointer;  // "" keeps the document as it is
    Json value;
    // Part of the error message, enough to show that the refusal names the right member without
    // fixing the whole wording.
    const char* fault;    // where the refusal points; nullptr: accepted
    int code = 0;         // "state"."code"
  };
  // Taking a member out differs from setting it to null, and the loader may treat the two
  // differently, so null cannot serve as the mark. A discarded value never occurs in a parsed
  // document.
  const Json removed = Json::value_t::discarded;  // stands for "member taken out"
  const std::string set = "/data/totalConfigs/0";
  // In the value column nullptr is a JSON null, in the fault column it means accepted. "5e2" would
  // be 500 as a floating-point number but is refused as a decimal string. The descending case
  // repeats the first line's threshold of 0, so thresholds must rise strictly. Missing data is
  // accepted with code 1001 and refused with code 0.
  const std::vector<Case> cases{
      {"as it is", "", nullptr, nullptr},
      {"item value a number", set + "/item_config/0/value", 500, "item_config[0].value"},
      {"item value not decimal", set + "/item_config/0/value", "5e2", "item_config[0].value"},
      {"item value zero", set + "/item_config/0/value", "0", "item_config[0].value"},
      {"condition param a string", set + "/item_config/0/item_conditions/0/param", "10", "param"},
      {"condition param a fraction", set + "/item_config/0/item_conditions/0/param", 10.5, "param"},
      {"condition op unknown", set + "/item_config/0/item_conditions/0/op", "bigger", "op"},
      {"style null", set + "/pop_rule/0/style", nullptr, "style"},
      {"style unknown", set + "/pop_rule/0/style", "bounce", "style"},
      {"pick condition double", set + "/pop_rule/0/pick_condition", "double", nullptr},
      {"pick condition unknown", set + "/pop_rule/0/pick_condition", "twice", "pick_condition"},
      {"pop param not decimal", set + "/pop_rule/0/param", "thirty", "pop_rule[0].param"},
      {"pop kind unknown", set + "/pop_rule/0/name", "event_with_luck", "pop_rule[0].name"},
      {"event missing", set + "/pop_rule/0/event", removed, "pop_rule[0].event"},
      {"fixed coin without a number", set + "/pop_rule/0/coin_rule_name", "fixed_coin", "coin_num"},
      {"cash rule kind unknown", set + "/cash_rule/name", "cost_maybe", "cash_rule.name"},
      {"cash line of two numbers", set + "/cash_rule/params/1", "1,2", "params[1]"},
      {"cash line not numbers", set + "/cash_rule/params/1", "5,a,b", "params[1]"},
      {"cash thresholds descending", set + "/cash_rule/params/1", "0,0.1,0.2", "params[1]"},
      {"cash range reversed", set + "/cash_rule/params/1", "5,0.5,0.1", "params[1]"},
      {"no text map", set + "/text_map", removed, nullptr},
      {"text not a string", set + "/text_map/t/en", 5, "text_map.t.en"},
      {"no currency", set + "/currency", removed, "currency"},
      {"items not a list", set + "/item_config", Json::object(), "item_config"},
      {"version null", "/data/globalConfig/config_version", nullptr, nullptr},
      {"version a number", "/data/globalConfig/config_version", 1, "config_version"},
      {"code a fraction", "/state/code", 0.5, "state.code"},
      {"code not zero, no data", "/data", removed, nullptr, 1001},
      {"code zero, no data", "/data", removed, "data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json document = Base();
    // Set before the case's own change, so that the case pointing at "/state/code" can overwrite
    // it with 0.5.
    document["state"]["code"] = c.code;
    if (!c.pointer.empty()) {
      const Json::json_pointer at(c.pointer);
      if (c.value.is_discarded()) {
        // A member can only be erased through the object that holds it, so the pointer is split
        // into its parent and its last key.
        document[at.parent_pointer()].erase(at.back());
      } else {
        document[at] = c.value;
      }
    }
    std::string error;
    const auto config = RuleConfig::Parse(document.dump(), error);
    if (c.fault == nullptr) {
      EXPECT_TRUE(config) << error;
    } else {
      EXPECT_FALSE(config);
      EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
  }
}

TEST_F(RuleConfigs, NotAnObjectIsRefused) {
  // The empty text and the cut-off object are not JSON at all. The list, the string and null are
  // valid JSON but not objects, and must be refused with an error just the same.
  for (const char* text : {"", "[]", "\"rules\"", "{\"state\":", "null"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(RuleConfig::Parse(text, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(RuleConfigs, ReadsWhatTheGameReads) {
  auto document = Base();
  auto& set = document["data"]["totalConfigs"][0];
  // The second line has blanks around its numbers and a fourth part, and must still read as 5,
  // 0.01 and 0.05.
  set["cash_rule"]["params"] = {"0.53,0.1,0.2", " 5 ,0.01, 0.05 ,ignored"};
  // A copy, so the 700 below marks the later rule set and the earlier one keeps its 500. Nothing
  // may use the reference set after the push_back, which can move the list's elements.
  auto later = set;
  later["item_config"][0]["value"] = "700";
  document["data"]["totalConfigs"].push_back(later);
  document["data"]["globalConfig"]["config_version"] = nullptr;
  std::string error;
  const auto config = RuleConfig::Parse(document.dump(), error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->ConfigVersion(), "");
  ASSERT_EQ(config->RuleSets().size(), 1u);  // the later rule set of a currency replaces the earlier
  const rules::RuleSet& paypal = *config->Find("PayPal");
  EXPECT_EQ(paypal.items[0].value, 700);
  ASSERT_EQ(paypal.brackets.size(), 2u);
  // In single precision 0.53 lies slightly below its decimal value, so times 100 it comes just
  // under 53 and is cut to 52. Rounding to the nearest cent would give 53 and differ from the
  // game.
  EXPECT_EQ(paypal.brackets[0].minAmount, 52);  // single precision times 100, truncated
  EXPECT_EQ(paypal.brackets[0].randMin, 10);
  EXPECT_EQ(paypal.brackets[0].randMax, 20);
  EXPECT_EQ(paypal.brackets[1].minAmount, 500);  // blanks around numbers and extra parts are allowed
  EXPECT_EQ(paypal.brackets[1].randMin, 1);
  EXPECT_EQ(paypal.brackets[1].randMax, 5);
  // A null text is kept as an empty string under its language, not left out of the map.
  EXPECT_EQ(paypal.texts.at("t").at("zh"), "");
  EXPECT_EQ(config->Find("Gems"), nullptr);
}

// What the operators' console compares a player's balance rise against.
TEST_F(RuleConfigs, TheDailyGiftLimitIsEachCurrencysGlobalDateLimit) {
  auto document = Base();
  auto& paypal = document["data"]["totalConfigs"][0];
  // Copied before the limit is added to PayPal, so Coins really has none. The order matters again
  // at the end: paypal refers into the list, so its limit is pushed before the list itself grows.
  auto coins = paypal;  // no "global_date_limit" of its own
  coins["currency"] = "Coins";
  auto limit = paypal["pop_rule"][0];
  limit["name"] = "global_date_limit";
  limit["param"] = "2500";
  paypal["pop_rule"].push_back(limit);
  document["data"]["totalConfigs"].push_back(coins);
  std::string error;
  const auto config = RuleConfig::Parse(document.dump(), error);
  ASSERT_TRUE(config) << error;
  // A currency without the limit is missing from the map instead of standing there with 0, which
  // would read as a limit of nothing.
  EXPECT_EQ(config->DailyGiftLimits(), (std::map<std::string, int64_t>{{"PayPal", 2500}}));
}

TEST_F(RuleConfigs, ACodeOtherThanZeroCarriesNoRules) {
  std::string error;
  // A code other than zero needs no "data" member. The document is accepted, not refused, so the
  // caller can tell a valid answer without rules from a broken one by Code().
  const auto config = RuleConfig::Parse(R"({"state":{"code":1}})", error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->Code(), 1);
  EXPECT_TRUE(config->RuleSets().empty());
  EXPECT_EQ(config->ConfigVersion(), "");
}

}  // namespace
