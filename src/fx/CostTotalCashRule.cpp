/*
 * Turns the configured text lines into brackets of cents and, for each decision, finds the bracket
 * of the current balance and returns its range. Parsing happens once, in the constructor, while
 * the balance is read from FxStore on each call. The two rule classes share this path and differ
 * in the balance counter and in the rule name they report.
 */
#include "fx/CostTotalCashRule.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "fx/FxBase.h"
#include "fx/FxStore.h"

namespace fx {

namespace {
// A currency amount in cents: single precision, ×100, truncated toward zero.
int32_t Cents(std::string part) {
  size_t begin = part.find_first_not_of(" \t");
  size_t end = part.find_last_not_of(" \t");
  if (begin == std::string::npos) throw std::invalid_argument("empty number");
  part = part.substr(begin, end - begin + 1);
  const char* first = part.data();
  const char* last = first + part.size();
  // from_chars refuses a leading plus, so it is skipped; "+-5" keeps its plus and fails.
  if (*first == '+' && part.size() > 1 && first[1] != '-') ++first;
  float amount = 0;
  auto [ptr, ec] = std::from_chars(first, last, amount, std::chars_format::general);
  if (ec != std::errc() || ptr != last) throw std::invalid_argument("\"" + part + "\" is not a number");
  float cents = amount * 100.0f;
  // from_chars also accepts "inf" and "nan"; this test stops them and keeps the cast below
  // defined.
  if (!std::isfinite(cents) || cents >= 2147483648.0f || cents <= -2147483649.0f)
    throw std::out_of_range("\"" + part + "\" is out of range");
  return static_cast<int32_t>(cents);
}

// "10,0.5,2" gives {1000, 50, 200}; parts after the third are ignored.
CostTotalParam ParseLine(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(line.substr(start, comma - start));
  parts.push_back(line.substr(start));
  if (parts.size() < 3) throw std::invalid_argument("\"" + line + "\" has fewer than three numbers");
  return {Cents(parts[0]), Cents(parts[1]), Cents(parts[2])};
}
}  // namespace

// A line that can't be parsed is logged and left out; the others keep their order.
CostTotalCashRule::CostTotalCashRule(const CashRule& cashRule, std::string currency_, const char* balanceCounter)
    : currency(std::move(currency_)), balanceKey(FxAchievementManager::Key(balanceCounter, currency)) {
  for (const auto& line : cashRule.rules) {
    try {
      param.push_back(ParseLine(line));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("parse the cash rule with exception:") + e.what());
    }
  }
}

// Needs the thresholds in ascending order. With 0, 1000 and 5000, a balance of 1200 is not below
// 1000 but is below 5000, so it gets the second bracket. A balance under the first threshold still
// gets the first bracket.
std::optional<CostTotalParam> CostTotalCashRule::PickParam(int32_t nowValue) const {
  for (size_t i = 0; i < param.size(); ++i) {
    int32_t next = i + 1 < param.size() ? param[i + 1].minAmount : INT32_MAX;
    if (nowValue < next) return param[i];
  }
  if (param.empty()) return std::nullopt;
  return param.back();
}

std::optional<ValueLimit> CostTotalCashRule::LimitFor(const char* ruleName, const char* className) const {
  // Whole cents, truncated, kept inside the 32-bit range.
  float balance = FxStore::GetFloat(balanceKey);
  // 2147483520 is the largest float below 2^31, so the cast can't overflow.
  float clamped = std::fmax(std::fmin(balance, 2147483520.0f), -2147483648.0f);
  auto p = PickParam(std::isnan(clamped) ? 0 : static_cast<int32_t>(clamped));
  if (!p) return std::nullopt;
  FxBase::Log("pick {} params amount:{}[{},{}]", className, p->minAmount, p->randMin, p->randMax);
  return ValueLimit{ruleName, p->randMin, p->randMax};
}

// FixedCoinRule compares this name with "cost_total" to hold its amount below the bracket's
// maximum, so the text must match there.
std::optional<ValueLimit> CostTotalCashRule::GetNextValueLimit() {
  return LimitFor("cost_total", "CostTotalCashRule");
}

// Under this name FixedCoinRule ignores the bracket and returns its amount unchanged.
std::optional<ValueLimit> RandomCostTotalCashRule::GetNextValueLimit() {
  return LimitFor("random_cost_total", "RandomCostTotalCashRule");
}

}  // namespace fx
