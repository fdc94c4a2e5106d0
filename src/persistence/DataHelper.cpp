/*
 * Forwards typed reads and writes to Prefs under the unchanged key, so both views share the same
 * entries. Booleans have no store of their own and live among the integers.
 */
#include "persistence/DataHelper.h"

#include "engine/platform/Prefs.h"

using engine::Prefs;

namespace persistence {

int DataHelper::GetInt(const std::string& key, int defaultValue) { return Prefs::GetInt(key, defaultValue); }
void DataHelper::SetInt(const std::string& key, int value) { Prefs::SetInt(key, value); }
float DataHelper::GetFloat(const std::string& key, float defaultValue) { return Prefs::GetFloat(key, defaultValue); }
void DataHelper::SetFloat(const std::string& key, float value) { Prefs::SetFloat(key, value); }
std::string DataHelper::GetString(const std::string& key, const std::string& defaultValue) {
  return Prefs::GetString(key, defaultValue);
}
void DataHelper::SetString(const std::string& key, const std::string& value) { Prefs::SetString(key, value); }
// The default goes through the same 1 or 0 form. Any non-zero integer under the key reads as true,
// so 5 written with SetInt counts as true here.
bool DataHelper::GetBool(const std::string& key, bool defaultValue) { return Prefs::GetInt(key, defaultValue ? 1 : 0) != 0; }
void DataHelper::SetBool(const std::string& key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

}  // namespace persistence
