#pragma once
// Key-value preferences (int, float, string) kept in "prefs.json" in the data directory,
// written atomically on Save and when the application quits.
#include <string>

namespace engine {

class Prefs {
 public:
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();
  // Reads the file of the current data directory afresh (start-up and tests).
  static void Load();
  static void Reset();  // forget everything in memory, without touching the file
};

}  // namespace engine
