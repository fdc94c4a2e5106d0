/*
 * Keeps named values in the engine's preferences under a common prefix, together with a registry
 * of what was written. Every setter ends in an InnerSet method that stores the value and then
 * records its full key and type code in the ALL_KEYS string. Both GetAll forms walk that string
 * through ForEachKey and read each value back by its type, so a value written around these setters
 * is not listed.
 */
#include "fx/FxStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "fx/FxBase.h"

using engine::Prefs;

namespace fx {

// The next read overwrites the returned string, so use the reference at once and do not keep it.
const std::string& FxStore::ReadKey(const std::string& name) {
  // Reads run one at a time on the main thread, so one buffer spares every read an allocation.
  static std::string key;
  key.assign(keyPrefix).append(name);
  return key;
}

std::string FxStore::GetString(const std::string& name, const std::string& defaultValue) {
  return Prefs::GetString(ReadKey(name), defaultValue);
}
int FxStore::GetInt(const std::string& name, int defaultValue) { return Prefs::GetInt(ReadKey(name), defaultValue); }
float FxStore::GetFloat(const std::string& name, float defaultValue) {
  return Prefs::GetFloat(ReadKey(name), defaultValue);
}

// The setters build their own key instead of borrowing ReadKey's buffer, so it stays intact
// through both the value write and RecordKey.
void FxStore::SetString(const std::string& name, const std::string& value) { InnerSetString(keyPrefix + name, value); }
void FxStore::SetInt(const std::string& name, int value) { InnerSetInt(keyPrefix + name, value); }
void FxStore::SetFloat(const std::string& name, float value) { InnerSetFloat(keyPrefix + name, value); }

void FxStore::AddInt(const std::string& name, int value) {
  SetInt(name, GetInt(name) + value);
  engine::Log::Info("add int " + std::to_string(value));
}

void FxStore::AddFloat(const std::string& name, float value) {
  SetFloat(name, GetFloat(name) + value);
  engine::Log::Error(std::string("KeyPrefix ") + keyPrefix + name);
}

void FxStore::Save() { Prefs::Save(); }

void FxStore::InnerSetInt(const std::string& key, int value) {
  Prefs::SetInt(key, value);
  RecordKey(key, TYPE_INT);
}
void FxStore::InnerSetFloat(const std::string& key, float value) {
  Prefs::SetFloat(key, value);
  RecordKey(key, TYPE_FLOAT);
}
void FxStore::InnerSetString(const std::string& key, const std::string& value) {
  Prefs::SetString(key, value);
  RecordKey(key, TYPE_STRING);
}

void FxStore::RecordKey(const std::string& key, int type) {
  FxBase::Log("add key {}", key);
  // The comma ends an entry and the last dash separates key from type. With type code 1, key "ab"
  // gives "ab-1,"; the same text inside "xab-1," is not a match, because an x and not a comma
  // precedes it. A key stored under two types gets two entries.
  std::string entry = key + "-" + std::to_string(type) + ",";
  std::string registry = Prefs::GetString(ALL_KEYS, "");
  // An entry counts only as a whole entry, not as the tail of a longer key.
  for (size_t at = registry.find(entry); at != std::string::npos; at = registry.find(entry, at + 1))
    if (at == 0 || registry[at - 1] == ',') return;
  registry += entry;
  FxBase::Log("save {} {}", ALL_KEYS, registry);
  Prefs::SetString(ALL_KEYS, registry);
}

void FxStore::ForEachKey(const std::function<void(const std::string&, int)>& visit) {
  // The walk uses its own copy of the registry, so a visitor that stores values does not disturb
  // it.
  std::string registry = Prefs::GetString(ALL_KEYS, "");
  size_t start = 0;
  while (start < registry.size()) {
    size_t end = registry.find(',', start);
    // A last entry without its comma is still read.
    if (end == std::string::npos) end = registry.size();
    std::string entry = registry.substr(start, end - start);
    start = end + 1;
    // Searching from the end lets keys contain dashes: "a-b-1" splits into "a-b" and 1.
    size_t dash = entry.rfind('-');
    if (entry.empty() || dash == std::string::npos) continue;
    // stoi throws invalid_argument for a missing number and out_of_range for one too large; both
    // derive from logic_error, so either skips just that entry.
    try {
      visit(entry.substr(0, dash), std::stoi(entry.substr(dash + 1)));
    } catch (const std::logic_error&) {
      // An entry written by something else, with no type code: not ours to list.
    }
  }
}

std::optional<std::string> FxStore::ValueText(const std::string& fullKey, int type) {
  switch (type) {
    case TYPE_INT: return std::to_string(Prefs::GetInt(fullKey));
    case TYPE_STRING: return Prefs::GetString(fullKey);
    case TYPE_FLOAT: return FxJson::FloatText(Prefs::GetFloat(fullKey));
    // Both GetAll forms leave out an entry with an unknown type code.
    default: return std::nullopt;
  }
}

// Strips the prefix and this currency's suffix but filters nothing: for "USD", prefix + "cash_USD"
// becomes "cash", while "cash_EUR" keeps its ending. If a plain "cash" is stored too, the later
// registry entry wins.
FxStringMap FxStore::GetAll(const std::string& currency) {
  FxStringMap all;
  std::string suffix = "_" + currency;
  ForEachKey([&](const std::string& fullKey, int type) {
    auto value = ValueText(fullKey, type);
    if (!value) return;
    std::string name = fullKey;
    size_t at = name.find(suffix);
    if (at != std::string::npos && at + suffix.size() == name.size()) name.erase(at);
    if (name.starts_with(keyPrefix)) name.erase(0, std::string(keyPrefix).size());
    all[name] = *value;
  });
  return all;
}

// Full key and type code together keep the names distinct, even for one key stored under two
// types.
FxStringMap FxStore::GetAll() {
  FxStringMap all;
  ForEachKey([&](const std::string& fullKey, int type) {
    if (auto value = ValueText(fullKey, type)) all[fullKey + "-" + std::to_string(type)] = *value;
  });
  return all;
}

}  // namespace fx
