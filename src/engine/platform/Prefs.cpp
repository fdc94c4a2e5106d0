/*
 * Holds the preferences as one JSON object in memory. Getters, setters and Save reach it through
 * Values(), which reads the file on first use, so callers need no Load of their own. Changes stay
 * in memory until Save writes the whole object.
 */
#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct PrefsState {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  bool loaded = false;
};
PrefsState& S() {
  static PrefsState s;
  return s;
}
nlohmann::ordered_json& Values() {
  if (!S().loaded) Prefs::Load();
  return S().values;
}
}  // namespace

void Prefs::Load() {
  // Set before the read, so a missing or malformed file also counts as loaded and is not tried
  // again at each access.
  S().loaded = true;
  S().values = nlohmann::ordered_json::object();
  auto text = Files::Read(DataDir::File("prefs.json"));
  if (!text) return;
  // With exceptions off, a syntax error comes back as a discarded value, which the next test
  // catches together with valid JSON that is no object, such as an array.
  auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Error("prefs.json is not a JSON object; starting with empty preferences");
    Files::Rename(DataDir::File("prefs.json"), DataDir::File("prefs.json.bad"));
    return;
  }
  S().values = std::move(parsed);
}

void Prefs::Reset() {
  S().values = nlohmann::ordered_json::object();
  // The next access reads the file again, so unsaved changes are gone.
  S().loaded = false;
}

int Prefs::GetInt(const std::string& key, int fallback) {
  auto& v = Values();
  auto it = v.find(key);
  if (it == v.end() || !it->is_number()) return fallback;
  // A stored fraction is cut toward zero: 2.9 reads as 2.
  return it->is_number_integer() ? it->get<int>() : static_cast<int>(it->get<double>());
}

float Prefs::GetFloat(const std::string& key, float fallback) {
  auto& v = Values();
  auto it = v.find(key);
  if (it == v.end() || !it->is_number()) return fallback;
  return it->get<float>();
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  auto& v = Values();
  auto it = v.find(key);
  if (it == v.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

void Prefs::SetInt(const std::string& key, int value) { Values()[key] = value; }
void Prefs::SetFloat(const std::string& key, float value) { Values()[key] = static_cast<double>(value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }
bool Prefs::HasKey(const std::string& key) { return Values().contains(key); }
void Prefs::DeleteKey(const std::string& key) { Values().erase(key); }
void Prefs::DeleteAll() { Values() = nlohmann::ordered_json::object(); }

bool Prefs::Save() { return Files::WriteAtomic(DataDir::File("prefs.json"), Values().dump()); }

}  // namespace engine
