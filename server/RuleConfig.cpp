/*
 * Turns the rules' JSON text into a checked RuleConfig and judges cash-out reviews against it.
 * Load reads the file and hands its text to Parse, which walks the document from the top through
 * one parser per level, down to the small Need helpers that fetch a single field. A helper that
 * meets a bad field throws a Fault naming its path, and Parse turns the first one into an error
 * text, so a caller gets a whole configuration or none. Find, DailyGiftLimits and Judge then only
 * read the parsed sets.
 */
#include "server/RuleConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

namespace rules {

namespace {

using Json = nlohmann::ordered_json;

// Carries the place of the fault in its text, as in "data.totalConfigs[0].item_config[2].value:
// must be above 0". It stays inside this namespace: Parse catches it as a std::exception.
struct Fault : std::runtime_error {
  Fault(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

// The words accepted by OneOf, matched exactly and case by case. A word outside its set refuses
// the whole configuration, so a new kind of rule has to be added here before a document may use
// it.
const std::set<std::string> POP_NAMES{"event_with_interval", "event_with_cooldown", "event_with_rate",
                                      "global_date_limit"};
const std::set<std::string> STYLES{"levitate", "flying", "direct"};
const std::set<std::string> PICK_CONDITIONS{"ad", "direct", "double", "nopop"};
// The empty name is a member because OptionalString gives "" for a pop without a coin rule.
const std::set<std::string> COIN_RULES{"", "rand_coin", "fixed_coin"};
const std::set<std::string> CASH_RULES{"cost_total", "random_cost_total"};
const std::set<std::string> OPS{"lessThan", "moreThan", "less", "more", "equal"};

// Returns a reference into the parsed document, valid only while that document lives. A key
// holding null counts as present here; the kind checks of the callers deal with it.
const Json& Need(const Json& object, const std::string& key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) throw Fault(where + "." + key, "missing");
  return *it;
}

const Json& NeedKind(const Json& object, const std::string& key, const std::string& where, bool array) {
  const Json& value = Need(object, key, where);
  if (array ? !value.is_array() : !value.is_object()) throw Fault(where + "." + key, array ? "not an array" : "not an object");
  return value;
}
const Json& NeedObject(const Json& o, const std::string& k, const std::string& w) { return NeedKind(o, k, w, false); }
const Json& NeedArray(const Json& o, const std::string& k, const std::string& w) { return NeedKind(o, k, w, true); }

std::string NeedString(const Json& object, const std::string& key, const std::string& where) {
  const Json& value = Need(object, key, where);
  if (!value.is_string()) throw Fault(where + "." + key, "not a string");
  return value.get<std::string>();
}

// Absent and null read as "", as the game reads them.
std::string OptionalString(const Json& object, const std::string& key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return "";
  if (!it->is_string()) throw Fault(where + "." + key, "not a string");
  return it->get<std::string>();
}

// Gives the text back so that a field can be checked and assigned in one expression.
std::string OneOf(const std::string& text, const std::set<std::string>& allowed, const std::string& where) {
  if (!allowed.contains(text)) throw Fault(where, "unknown value \"" + text + "\"");
  return text;
}

// The whole text must be the number: "12" and "+12" give 12, while "", "+", " 12", "12x" and
// "2147483648" give nothing. The plus is stripped by hand because from_chars does not take one.
std::optional<int32_t> DecimalInt(const std::string& text) {
  int32_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

int32_t NeedDecimalText(const Json& object, const std::string& key, const std::string& where) {
  const auto value = DecimalInt(NeedString(object, key, where));
  if (!value) throw Fault(where + "." + key, "not a decimal integer text");
  return *value;
}

// Takes a JSON number without a fraction part, so 5 passes but 5.0 and "5" do not.
int32_t NeedInteger(const Json& object, const std::string& key, const std::string& where) {
  const Json& value = Need(object, key, where);
  if (!value.is_number_integer()) throw Fault(where + "." + key, "not an integer");
  // The parser holds non-negative integers as unsigned. They are compared as such, since a value
  // above the signed 64-bit range would turn negative when read as int64_t and be judged by the
  // wrong bound.
  if (value.is_number_unsigned() ? value.get<uint64_t>() > std::numeric_limits<int32_t>::max()
                                 : (value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                    value.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
    throw Fault(where + "." + key, "outside 32 bits");
  }
  return static_cast<int32_t>(value.get<int64_t>());
}

// A currency amount in cents the way the game's engine reads it: single precision, times 100 in
// single precision, truncated toward zero (so "0.53" is 52 cents).
std::optional<int32_t> Cents(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars also reads "inf" and "nan", which have no value in cents. Comparing `ptr` with the
  // end refuses trailing text such as "5 USD".
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  const float scaled = value * 100.0f;
  // Tested before the cast, because converting a float that does not fit int32_t is undefined
  // behaviour. The bound itself is refused too.
  if (std::fabs(scaled) >= 2147483520.0f) return std::nullopt;  // the largest float below 2^31
  return static_cast<int32_t>(std::trunc(scaled));
}

// Reads one line of comma-separated amounts into cents: "10,0.5,1.25" becomes minAmount 1000,
// randMin 50 and randMax 125. Parts after the third are ignored. An empty part between commas
// fails as not a number, and a line ending right after its second comma counts as having two
// parts.
RuleBracket ParseBracket(const std::string& line, const std::string& where) {
  std::vector<std::string> parts;
  std::stringstream stream(line);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  if (parts.size() < 3) throw Fault(where, "needs threshold, minimum and maximum");
  RuleBracket bracket;
  // In the order of the parts on the line, so index i serves both the text and its target.
  int32_t* fields[] = {&bracket.minAmount, &bracket.randMin, &bracket.randMax};
  for (size_t i = 0; i < 3; ++i) {
    const auto cents = Cents(parts[i]);
    if (!cents) throw Fault(where, "\"" + parts[i] + "\" is not a number");
    *fields[i] = *cents;
  }
  // Equal bounds are allowed and leave a single possible amount.
  if (bracket.randMin < 0 || bracket.randMax < bracket.randMin) throw Fault(where, "range must run from 0 upward");
  return bracket;
}

std::vector<RuleItem> ParseItems(const Json& list, const std::string& where) {
  std::vector<RuleItem> items;
  std::set<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!list[i].is_object()) throw Fault(at, "not an object");
    RuleItem item;
    item.name = NeedString(list[i], "name", at);
    item.value = NeedDecimalText(list[i], "value", at);
    if (item.value <= 0) throw Fault(at + ".value", "must be above 0");
    // FindItem looks items up by name alone and returns the first match, so a second item of the
    // same name could never be reached.
    if (!names.insert(item.name).second) throw Fault(at + ".name", "repeats \"" + item.name + "\"");
    const Json& conditions = NeedArray(list[i], "item_conditions", at);
    for (size_t c = 0; c < conditions.size(); ++c) {
      const std::string cat = at + ".item_conditions[" + std::to_string(c) + "]";
      if (!conditions[c].is_object()) throw Fault(cat, "not an object");
      RuleItemCondition condition;
      condition.name = NeedString(conditions[c], "name", cat);
      condition.param = NeedInteger(conditions[c], "param", cat);
      condition.textId = NeedString(conditions[c], "text_id", cat);
      condition.op = OneOf(NeedString(conditions[c], "op", cat), OPS, cat + ".op");
      item.conditions.push_back(std::move(condition));
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<RulePop> ParsePops(const Json& list, const std::string& where) {
  std::vector<RulePop> pops;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    const Json& object = list[i];
    if (!object.is_object()) throw Fault(at, "not an object");
    RulePop pop;
    pop.name = OneOf(NeedString(object, "name", at), POP_NAMES, at + ".name");
    pop.style = OneOf(NeedString(object, "style", at), STYLES, at + ".style");
    pop.pickCondition = OneOf(NeedString(object, "pick_condition", at), PICK_CONDITIONS, at + ".pick_condition");
    pop.param = NeedDecimalText(object, "param", at);
    pop.event = OptionalString(object, "event", at);
    pop.coinRuleName = OneOf(OptionalString(object, "coin_rule_name", at), COIN_RULES, at + ".coin_rule_name");
    pop.coinNum = OptionalString(object, "coin_num", at);
    // A fixed_coin rule cannot do without its number. Under the other rules coin_num may be
    // absent, but one that is given must still be an integer.
    const bool needsNumber = pop.coinRuleName == "fixed_coin" || !pop.coinNum.empty();
    if (needsNumber && !DecimalInt(pop.coinNum)) throw Fault(at + ".coin_num", "not a decimal integer text");
    if (pop.name != "global_date_limit" && pop.event.empty()) throw Fault(at + ".event", "missing");
    pops.push_back(std::move(pop));
  }
  return pops;
}

// Builds text id, then language, then text. A null text is kept as "", so its language still has
// an entry.
std::map<std::string, std::map<std::string, std::string>> ParseTexts(const Json& object, const std::string& where) {
  std::map<std::string, std::map<std::string, std::string>> texts;
  for (const auto& [id, languages] : object.items()) {
    const std::string at = where + "." + id;
    if (!languages.is_object()) throw Fault(at, "not an object");
    auto& entry = texts[id];
    for (const auto& [language, text] : languages.items()) {
      if (!text.is_string() && !text.is_null()) throw Fault(at + "." + language, "not a string");
      entry[language] = text.is_string() ? text.get<std::string>() : "";
    }
  }
  return texts;
}

RuleSet ParseRuleSet(const Json& object, const std::string& at) {
  if (!object.is_object()) throw Fault(at, "not an object");
  RuleSet set;
  set.currency = NeedString(object, "currency", at);
  set.items = ParseItems(NeedArray(object, "item_config", at), at + ".item_config");
  set.pops = ParsePops(NeedArray(object, "pop_rule", at), at + ".pop_rule");
  const Json& cash = NeedObject(object, "cash_rule", at);
  set.cashRuleName = OneOf(NeedString(cash, "name", at + ".cash_rule"), CASH_RULES, at + ".cash_rule.name");
  const Json& lines = NeedArray(cash, "params", at + ".cash_rule");
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string lat = at + ".cash_rule.params[" + std::to_string(i) + "]";
    if (!lines[i].is_string()) throw Fault(lat, "not a string");
    set.brackets.push_back(ParseBracket(lines[i].get<std::string>(), lat));
    // Compared after the conversion to cents and strictly, so "10.001" followed by "10.002" is
    // refused: both are 1000.
    if (i > 0 && set.brackets[i].minAmount <= set.brackets[i - 1].minAmount) throw Fault(lat, "thresholds must ascend");
  }
  if (object.contains("text_map")) set.texts = ParseTexts(NeedObject(object, "text_map", at), at + ".text_map");
  return set;
}

}  // namespace

// The pointer leads into `items` and holds only while this rule set lives and its items are
// unchanged.
const RuleItem* RuleSet::FindItem(const std::string& name) const {
  const auto it = std::find_if(items.begin(), items.end(), [&](const RuleItem& item) { return item.name == name; });
  return it == items.end() ? nullptr : &*it;
}

std::optional<RuleConfig> RuleConfig::Parse(const std::string& text, std::string& error) {
  try {
    const Json document = Json::parse(text);
    if (!document.is_object()) throw Fault("document", "not an object");
    RuleConfig config;
    const Json& code = Need(NeedObject(document, "state", "document"), "code", "state");
    if (!code.is_number_integer() || (code.is_number_unsigned() && code.get<uint64_t>() > INT64_MAX)) {
      throw Fault("state.code", "not an integer");
    }
    config.code = code.get<int64_t>();
    // With any other code `data` is not looked at, and the parse still succeeds without adding
    // rule sets. Judge then answers UNKNOWN_CURRENCY to every review.
    if (config.code == 0) {
      const Json& data = NeedObject(document, "data", "document");
      const Json& list = NeedArray(data, "totalConfigs", "data");
      for (size_t i = 0; i < list.size(); ++i) {
        RuleSet set = ParseRuleSet(list[i], "data.totalConfigs[" + std::to_string(i) + "]");
        const auto same = std::find_if(config.ruleSets.begin(), config.ruleSets.end(),
                                       [&](const RuleSet& s) { return s.currency == set.currency; });
        // A later set for the same currency replaces the earlier one in its place, so USD, EUR,
        // USD leaves two sets with the second USD first. Each currency thus has at most one set
        // for Find.
        if (same != config.ruleSets.end()) {
          *same = std::move(set);
        } else {
          config.ruleSets.push_back(std::move(set));
        }
      }
      const Json& version = Need(NeedObject(data, "globalConfig", "data"), "config_version", "data.globalConfig");
      if (!version.is_string() && !version.is_null()) throw Fault("data.globalConfig.config_version", "not a string");
      config.configVersion = version.is_string() ? version.get<std::string>() : "";
    }
    // Written out again from the parsed document, so the spacing of the input is gone while the
    // order of the keys stays.
    config.answerText = document.dump();
    return config;
  } catch (const std::exception& e) {
    // JSON syntax errors from the library arrive here as well as Faults.
    error = e.what();
    return std::nullopt;
  }
}

std::optional<RuleConfig> RuleConfig::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which Parse reports as a syntax error.
  text << file.rdbuf();
  auto config = Parse(text.str(), error);
  if (!config) error = path + ": " + error;
  return config;
}

const RuleSet* RuleConfig::Find(const std::string& currency) const {
  const auto it = std::find_if(ruleSets.begin(), ruleSets.end(), [&](const RuleSet& s) { return s.currency == currency; });
  return it == ruleSets.end() ? nullptr : &*it;
}

// A currency without a global_date_limit pop gets no entry, which is different from a limit of 0.
// Where a set has several, the last one counts.
std::map<std::string, int64_t> RuleConfig::DailyGiftLimits() const {
  std::map<std::string, int64_t> limits;
  for (const RuleSet& set : ruleSets) {
    for (const RulePop& pop : set.pops) {
      if (pop.name == "global_date_limit") limits[set.currency] = pop.param;
    }
  }
  return limits;
}

// The first check that fails decides the verdict, so the order matters: the claimed value is
// matched with the rules before the balance is measured against it. For an item of 500, a balance
// of 500 passes and 499 is too low.
ReviewVerdict RuleConfig::Judge(const CashReview& review) const {
  const RuleSet* set = Find(review.currency);
  if (set == nullptr) return {ReviewVerdict::UNKNOWN_CURRENCY, "no rule set for this currency"};
  const RuleItem* item = set->FindItem(review.itemName);
  if (item == nullptr) return {ReviewVerdict::UNKNOWN_ITEM, "no such item"};
  if (item->value != review.itemValue) return {ReviewVerdict::WRONG_VALUE, "item value differs from the rules"};
  if (review.amount < review.itemValue) return {ReviewVerdict::BALANCE_TOO_LOW, "balance does not cover the item"};
  // True for an empty address as well as one of only spaces and control characters. Taking
  // unsigned char keeps bytes from 0x80 up from comparing as negative and passing for blanks. The
  // form of the address is not checked.
  const bool blank = std::all_of(review.email.begin(), review.email.end(), [](unsigned char c) { return c <= ' '; });
  if (blank) return {ReviewVerdict::NO_ADDRESS, "no address to pay"};
  return {ReviewVerdict::ACCEPTED, "ok"};
}

}  // namespace rules
