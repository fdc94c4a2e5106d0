/*
 * Answers questions about the machine and its user: model, system, language, region, advertising
 * id and network reachability. The device facts are read from the system at the first question and
 * then kept, unless pinned facts stand in for them. Language and region both come from one locale
 * string, which SplitLocale takes apart. All of this state sits in one DeviceState without a lock,
 * whereas the advertising id is stored in Prefs.
 */
#include "engine/platform/Device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>

#include "engine/platform/Prefs.h"
#include "engine/core/RandomId.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {

constexpr const char* ADVERTISING_ID_KEY = "engine_advertising_id";

// A file that cannot be opened gives an empty string, which ReadRealFacts takes as "not known".
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string OsReleasePrettyName() {
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("PRETTY_NAME=")) continue;
    // 12 is the length of "PRETTY_NAME=". The size test below keeps a lone quote from counting as
    // both the opening and the closing one.
    std::string v = line.substr(12);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
  }
  return "";
}

// The locale the user runs under, in POSIX precedence.
std::string SystemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "C";
}

// Each fact has its own fallback. Without a product name the model is the machine type from uname,
// even if a vendor was found, and "Unknown" if uname failed too. The system text joins whichever
// of its two halves exist, and is empty when neither does.
DeviceFacts ReadRealFacts() {
  DeviceFacts f;
  std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  utsname u{};
  bool haveUname = uname(&u) == 0;
  if (!product.empty())
    f.model = vendor.empty() ? product : vendor + " " + product;
  else
    f.model = haveUname ? u.machine : "Unknown";
  std::string locale = SystemLocale();
  f.language = Device::LanguageNameFromLocale(locale);
  f.region = Device::RegionFromLocale(locale);
  if (haveUname) f.operatingSystem = std::string(u.sysname) + " " + u.release;
  if (std::string pretty = OsReleasePrettyName(); !pretty.empty())
    f.operatingSystem += (f.operatingSystem.empty() ? "" : " ") + pretty;
  return f;
}

// A pinned value or answer wins over the real one while it is set. Device::Reset clears only the
// pinned facts, leaving the cached real ones, the reachability answer and the probe as they are.
struct DeviceState {
  std::optional<DeviceFacts> pinned;
  std::optional<DeviceFacts> real;
  std::optional<bool> reachable;
  std::function<bool()> probe;
};
DeviceState& S() {
  static DeviceState s;
  return s;
}

// The real facts are read at most once, so a locale changed in the environment later goes
// unnoticed. The reference points into the state: one to pinned facts does not outlive the next
// SetFacts or Reset.
const DeviceFacts& Facts() {
  if (S().pinned) return *S().pinned;
  if (!S().real) S().real = ReadRealFacts();
  return *S().real;
}

struct LocaleParts {
  std::string language;   // "de"
  std::string script;     // "HANT" in "zh-Hant-TW"
  std::string territory;  // "AT"
};

// "de_AT.UTF-8@euro", "zh-Hant-TW", "pt_BR", "C"
LocaleParts SplitLocale(const std::string& locale) {
  auto upper = [](std::string v) {
    for (auto& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return v;
  };
  // Cuts off encoding and modifier: "de_AT.UTF-8@euro" becomes "de_AT". The loop then takes "de"
  // from 0 to 2 and "AT" from 3 to 5, and ends as start reaches 6, past the size of 5.
  std::string s = locale.substr(0, locale.find_first_of(".@"));
  LocaleParts p;
  size_t start = 0;
  for (bool first = true; start <= s.size(); first = false) {
    size_t end = std::min(s.find_first_of("_-", start), s.size());
    std::string part = s.substr(start, end - start);
    // After the language, a part is known by its length alone: four letters are a script, two a
    // territory. Anything else, such as "419" or the empty part after a trailing separator, is
    // passed over.
    bool letters = !part.empty() && std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalpha(c); });
    if (first) {
      for (auto& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      p.language = part;
    } else if (letters && part.size() == 4) {
      p.script = upper(part);
    } else if (letters && part.size() == 2) {
      p.territory = upper(part);
    }
    start = end + 1;
  }
  return p;
}

}  // namespace

const std::string& Device::Model() { return Facts().model; }
const std::string& Device::Language() { return Facts().language; }
const std::string& Device::Region() { return Facts().region; }
const std::string& Device::OperatingSystem() { return Facts().operatingSystem; }
int Device::ScreenWidth() { return Screen::width; }
int Device::ScreenHeight() { return Screen::height; }

// Made at the first request and the same from then on; an empty stored value counts as none.
std::string Device::AdvertisingId() {
  std::string id = Prefs::GetString(ADVERTISING_ID_KEY);
  if (id.empty()) {
    id = NewRandomId();
    Prefs::SetString(ADVERTISING_ID_KEY, id);
    Prefs::Save();  // a crash before the next save must not hand out a second id
  }
  return id;
}

void Device::SetFacts(std::optional<DeviceFacts> facts) { S().pinned = std::move(facts); }
void Device::Reset() { S().pinned.reset(); }

std::string Device::LanguageNameFromLocale(const std::string& locale) {
  static const std::map<std::string, std::string> NAMES = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
      {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
      {"nl", "Dutch"},     {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},
      {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
      {"he", "Hebrew"},    {"hu", "Hungarian"},  {"is", "Icelandic"},  {"id", "Indonesian"},
      {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
      {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},
      {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
      {"sh", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sr", "SerboCroatian"},
      {"bs", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},  {"es", "Spanish"},
      {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
      {"vi", "Vietnamese"},
  };
  LocaleParts p = SplitLocale(locale);
  if (p.language.empty() || p.language == "c" || p.language == "posix") return "English";
  if (p.language == "zh") {
    // A script, when given, outweighs the territory: "zh_TW" is traditional, but "zh-Hans-TW" is
    // simplified. Plain "zh" is simplified as well.
    bool traditional = p.script == "HANT" ||
                       (p.script.empty() && (p.territory == "TW" || p.territory == "HK" || p.territory == "MO"));
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  auto it = NAMES.find(p.language);
  return it == NAMES.end() ? "Unknown" : it->second;
}

std::string Device::RegionFromLocale(const std::string& locale) {
  std::string territory = SplitLocale(locale).territory;
  return territory.empty() ? "US" : territory;  // the C locale and bare language names follow US conventions
}

// A set answer comes first, then the probe, which is asked again on every call. With neither, the
// network counts as reachable.
bool Network::IsReachable() {
  if (S().reachable) return *S().reachable;
  return !S().probe || S().probe();
}
// Passing nullopt hands the decision back to the probe.
void Network::SetReachable(std::optional<bool> reachable) { S().reachable = reachable; }
void Network::UseProbe(std::function<bool()> probe) { S().probe = std::move(probe); }

}  // namespace engine
