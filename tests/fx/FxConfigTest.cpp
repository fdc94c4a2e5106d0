/*
 * Pins down how the JSON rule document becomes rule sets keyed by currency, and which departures
 * from its shape make it unreadable. Many tests take one complete document, edit a single spot in
 * the JSON tree, dump it to text and run it through FxConfig::Parse, so a changed outcome traces
 * back to that edit. Parse gives null for an unreadable document and a configuration otherwise;
 * from there the checks go through GetRule to items, conditions, pop rules and texts.
 */
#include <functional>

#include "FxDocuments.h"
#include "FxTestSupport.h"
#include "fx/FxConfig.h"

using fx::FxConfig;
using fx::FxItem;
using fx::FxItemCondition;
using fx::FxRule;
using fx::PickCondition;
using fx::PopRule;
using fx::PopStyle;
using fx::TextLanguage;
using fx::TextMap;

namespace {
using J = nlohmann::json;
using Edit = std::function<void(J&)>;

J Full() { return J::parse(FULL_DOCUMENT); }
// Returns a reference into the tree, so edits through it change the document itself. It should not
// be kept across a push_back on totalConfigs, which may move the elements.
J& Rule(J& doc) { return doc["data"]["totalConfigs"][0]; }

// Parses the full document anew on each call, so edits from one case do not leak into the next.
std::shared_ptr<FxConfig> ParseEdited(const Edit& edit) {
  J doc = Full();
  edit(doc);
  return FxConfig::Parse(doc.dump());
}
}  // namespace

using Documents = FxTest;

// One bad required field refuses the whole document, not just the rule set that holds it. Cash
// rule lines are the exception: a null or malformed text line is dropped and the rest kept, though
// a line that is a number still refuses the document.
TEST_F(Documents, ADocumentIsTakenWholeOrNotAtAll) {
  struct Case {
    const char* what;
    Edit edit;
    bool readable;
  };
  // Types are matched strictly and differ by field. A code of 0.0 fails although it equals 0; an
  // item value must be an integer written as text, while a condition's param must be a JSON
  // integer; a pop rule's param is text again. Null is accepted for an item name, a text and the
  // version, but not for currency, style or pick_condition.
  const std::vector<Case> cases = {
      {"complete", [](J&) {}, true},
      {"state missing", [](J& d) { d.erase("state"); }, false},
      {"state not an object", [](J& d) { d["state"] = 0; }, false},
      {"code as text", [](J& d) { d["state"]["code"] = "0"; }, false},
      {"code with a decimal point", [](J& d) { d["state"]["code"] = 0.0; }, false},
      {"data missing", [](J& d) { d.erase("data"); }, false},
      {"rule sets not a list", [](J& d) { d["data"]["totalConfigs"] = J::object(); }, false},
      {"rule set not an object", [](J& d) { d["data"]["totalConfigs"].push_back("PayPal"); }, false},
      {"currency missing", [](J& d) { Rule(d).erase("currency"); }, false},
      {"currency null", [](J& d) { Rule(d)["currency"] = nullptr; }, false},
      {"item list missing", [](J& d) { Rule(d).erase("item_config"); }, false},
      {"item value as a number", [](J& d) { Rule(d)["item_config"][0]["value"] = 500; }, false},
      {"item value a fraction", [](J& d) { Rule(d)["item_config"][0]["value"] = "5.5"; }, false},
      {"item value null", [](J& d) { Rule(d)["item_config"][0]["value"] = nullptr; }, false},
      {"item name null", [](J& d) { Rule(d)["item_config"][1]["name"] = nullptr; }, true},
      {"conditions missing", [](J& d) { Rule(d)["item_config"][0].erase("item_conditions"); }, false},
      {"condition param as text", [](J& d) { Rule(d)["item_config"][0]["item_conditions"][0]["param"] = "10"; }, false},
      {"condition param a fraction", [](J& d) { Rule(d)["item_config"][0]["item_conditions"][0]["param"] = 10.5; }, false},
      {"condition op a number", [](J& d) { Rule(d)["item_config"][0]["item_conditions"][0]["op"] = 1; }, false},
      {"pop rule param not decimal", [](J& d) { Rule(d)["pop_rule"][1]["param"] = "one"; }, false},
      {"pop rule param a number", [](J& d) { Rule(d)["pop_rule"][1]["param"] = 1; }, false},
      {"pop rule param missing", [](J& d) { Rule(d)["pop_rule"][1].erase("param"); }, false},
      {"fixed coin_num not decimal", [](J& d) { Rule(d)["pop_rule"][2]["coin_num"] = "3O"; }, false},
      {"style null", [](J& d) { Rule(d)["pop_rule"][0]["style"] = nullptr; }, false},
      {"pick condition null", [](J& d) { Rule(d)["pop_rule"][0]["pick_condition"] = nullptr; }, false},
      {"style missing", [](J& d) { Rule(d)["pop_rule"][0].erase("style"); }, false},
      {"event absent", [](J& d) { Rule(d)["pop_rule"][1].erase("event"); }, true},
      {"event a number", [](J& d) { Rule(d)["pop_rule"][1]["event"] = 8; }, false},
      {"unknown kind with any param", [](J& d) {
         // The numbers of an unknown kind are not parsed, so a param of "?" passes here while
         // "one" on a known kind refuses the document.
         Rule(d)["pop_rule"].push_back({{"name", "lottery"}, {"style", "x"}, {"pick_condition", "y"}, {"param", "?"}});
       }, true},
      {"cash rule missing", [](J& d) { Rule(d).erase("cash_rule"); }, false},
      {"cash rule lines not a list", [](J& d) { Rule(d)["cash_rule"]["params"] = "0,0.1,0.5"; }, false},
      {"cash rule line a number", [](J& d) { Rule(d)["cash_rule"]["params"].push_back(5); }, false},
      {"cash rule line null (skipped)", [](J& d) { Rule(d)["cash_rule"]["params"].push_back(nullptr); }, true},
      {"cash rule line unreadable (skipped)", [](J& d) { Rule(d)["cash_rule"]["params"].push_back("1,2"); }, true},
      {"text map absent", [](J& d) { Rule(d).erase("text_map"); }, true},
      {"text map a list", [](J& d) { Rule(d)["text_map"] = J::array(); }, false},
      {"text entry not an object", [](J& d) { Rule(d)["text_map"]["t_ad"] = "Watch"; }, false},
      {"text a number", [](J& d) { Rule(d)["text_map"]["t_ad"]["en"] = 1; }, false},
      {"text null", [](J& d) { Rule(d)["text_map"]["t_ad"]["en"] = nullptr; }, true},
      {"global config missing", [](J& d) { d["data"].erase("globalConfig"); }, false},
      {"version a number", [](J& d) { d["data"]["globalConfig"]["config_version"] = 7; }, false},
      {"version null", [](J& d) { d["data"]["globalConfig"]["config_version"] = nullptr; }, true},
      {"unknown members", [](J& d) { d["extra"] = {1, 2}; Rule(d)["colour"] = "blue"; }, true},
  };
  // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
  for (const auto& c : cases) EXPECT_EQ(ParseEdited(c.edit) != nullptr, c.readable) << c.what;
  // Mixes broken JSON with valid JSON whose root is not an object; both have to end in null and
  // not in an exception.
  for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"state\":", "null"})
    EXPECT_EQ(FxConfig::Parse(text), nullptr) << text;
  EXPECT_TRUE(LoggedStarting("fx:fx:parse json error "));
}

TEST_F(Documents, ACompleteDocumentBecomesItsRuleSets) {
  auto config = FxConfig::Parse(FULL_DOCUMENT);
  ASSERT_TRUE(config);
  EXPECT_TRUE(config->IsOK());
  EXPECT_EQ(config->configVersion, "v7");
  // An unlisted currency gives null, so callers have to check before using the rule.
  EXPECT_EQ(config->GetRule("Gem"), nullptr);
  // A raw pointer into the configuration: config must stay alive for as long as rule is used.
  FxRule* rule = config->GetRule("PayPal");
  ASSERT_TRUE(rule);
  ASSERT_EQ(rule->items.size(), 3u);
  EXPECT_EQ(rule->items[2].value, 2000);
  ASSERT_EQ(rule->items[2].conditions.size(), 2u);
  const FxItemCondition& c = rule->items[2].conditions[1];
  EXPECT_EQ(c.name, "active_day");
  EXPECT_EQ(c.value, 3);
  EXPECT_EQ(c.textId, "t_day");
  EXPECT_EQ(c.op, "moreThan");
  ASSERT_EQ(rule->popRules.size(), 3u);
  const PopRule& p = rule->popRules[1];
  EXPECT_EQ(p.style, PopStyle::levitate);
  EXPECT_EQ(p.pickCondition, PickCondition::doubleRule);
  EXPECT_EQ(p.eventName, "Make8PP");
  EXPECT_EQ(p.coinRuleName, "rand_coin");
  EXPECT_EQ(rule->cashRule.name, "cost_total");
  EXPECT_EQ(rule->cashRule.rules.size(), 3u);
  ASSERT_TRUE(rule->fxPopManager);
  // Parsing also builds the pop manager. It sorts the three pop rules by kind, one into the limits
  // and two into the event gates.
  EXPECT_EQ(rule->fxPopManager->limitPopManagers.size(), 1u);
  EXPECT_EQ(rule->fxPopManager->eventPopManagers.size(), 2u);
  EXPECT_TRUE(LoggedStarting("fx:fx:get api correct and parse finish code:0 version:v7 rules:[PayPal"));
}

// The document needs no data when the code is not zero. The result is not null, so a caller that
// tests only the pointer would take a refusal for a usable configuration; IsOK tells them apart.
TEST_F(Documents, ANonZeroCodeYieldsAnEmptyConfigurationWithThatCode) {
  // The negative code shows that the sign survives, and comparing as int64_t keeps the check
  // independent of the type of code.
  for (int64_t code : {1, 1001, -3}) {
    auto config = FxConfig::Parse(R"({"state":{"code":)" + std::to_string(code) + "}}");
    ASSERT_TRUE(config) << code;
    EXPECT_EQ(static_cast<int64_t>(config->code), code);
    EXPECT_FALSE(config->IsOK());
    EXPECT_TRUE(config->rules.empty());
    EXPECT_EQ(config->configVersion, "");
  }
  EXPECT_TRUE(Logged("fx:fx:get config but code is 1"));
}

TEST_F(Documents, ConditionParamsKeepTheirLow32Bits) {
  // 4294967301 is 2^32 + 5, so its low 32 bits are 5. A param that is too large wraps instead of
  // refusing the document, unlike a fraction or a text.
  auto config = ParseEdited([](J& d) { Rule(d)["item_config"][0]["item_conditions"][0]["param"] = 4294967301LL; });
  ASSERT_TRUE(config);
  EXPECT_EQ(config->GetRule("PayPal")->items[0].conditions[0].value, 5);
}

TEST_F(Documents, TheLaterRuleSetOfACurrencyReplacesTheEarlier) {
  auto config = ParseEdited([](J& d) {
    // A copy, not a reference, so the first rule set keeps its own items and the two differ.
    J second = Rule(d);
    second["item_config"] = J::array({{{"name", "g0"}, {"value", "7"}, {"item_conditions", J::array()}}});
    d["data"]["totalConfigs"].push_back(second);
  });
  ASSERT_TRUE(config);
  // Both sets carry the currency PayPal and share one entry, so the size stays 1 and the value 7
  // comes from the second.
  EXPECT_EQ(config->rules.size(), 1u);
  EXPECT_EQ(config->GetRule("PayPal")->items.at(0).value, 7);
}

TEST_F(Documents, StyleAndPickConditionNames) {
  // Matching is case-sensitive: "Flying" is unknown and falls back to direct.
  const std::pair<const char*, PopStyle> styles[] = {
      {"levitate", PopStyle::levitate}, {"flying", PopStyle::flying}, {"direct", PopStyle::direct},
      {"Flying", PopStyle::direct}, {"", PopStyle::direct}};
  for (auto [text, style] : styles) EXPECT_EQ(FxRule::ParseStyle(text), style) << text;
  // The document's word is "double"; the enumerator's own name doubleRule is not recognised.
  // Unknown words fall back to ad here, whereas styles fall back to direct.
  const std::pair<const char*, PickCondition> picks[] = {
      {"ad", PickCondition::ad}, {"direct", PickCondition::direct}, {"double", PickCondition::doubleRule},
      {"nopop", PickCondition::nopop}, {"doubleRule", PickCondition::ad}, {"", PickCondition::ad}};
  for (auto [text, pick] : picks) EXPECT_EQ(FxRule::ParsePickCondition(text), pick) << text;
}

TEST_F(Documents, ItemsByIndexFallBackToTheFirstOrToAnEmptyItem) {
  auto config = FxConfig::Parse(FULL_DOCUMENT);
  const FxRule& rule = *config->GetRule("PayPal");
  EXPECT_EQ(rule.GetFxItemByIndex(1).name, "g1");
  EXPECT_EQ(rule.GetFxItemByIndex(2).value, 2000);
  // With three items the valid indexes are 0 to 2. Both 3 and -1 give the first item, so an index
  // error shows up as a plausible item and not as a failure.
  EXPECT_EQ(rule.GetFxItemByIndex(3).name, "g0");
  EXPECT_EQ(rule.GetFxItemByIndex(-1).name, "g0");
  // A rule without items has no first one to fall back to, so the result is a blank item with
  // value 0 and no conditions.
  FxRule empty;
  FxItem none = empty.GetFxItemByIndex(0);
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none.value, 0);
  EXPECT_TRUE(none.conditions.empty());
}

TEST_F(Documents, TextsByIdAndLanguage) {
  auto config = FxConfig::Parse(FULL_DOCUMENT);
  // A reference into the rule set, valid only while config lives.
  const TextMap& texts = config->GetRule("PayPal")->textMap;
  EXPECT_EQ(texts.GetText("t_ad", TextLanguage::en), "Watch {0} videos");
  // The expected text is spelled as UTF-8 bytes, which keeps the check independent of the source
  // file's encoding.
  EXPECT_EQ(texts.GetText("t_ad", TextLanguage::zh), "\xE8\xA7\x82\xE7\x9C\x8B\xE8\xA7\x86\xE9\xA2\x91");
  EXPECT_EQ(texts.GetText("t_day", TextLanguage::en), "");
  // A lookup that finds nothing yields an empty string and does not fail, so the caller cannot
  // tell a missing id from a missing translation.
  EXPECT_EQ(texts.GetText("t_none", TextLanguage::zh), "");
  // text_map is optional: without it the rule still loads and its lookups come back empty.
  auto bare = ParseEdited([](J& d) { Rule(d).erase("text_map"); });
  EXPECT_EQ(bare->GetRule("PayPal")->textMap.GetText("t_ad", TextLanguage::en), "");
}
