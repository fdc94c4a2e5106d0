/*
 * Supplies the device facts from an installed provider or, without one, from the host system. The
 * host path takes country and language from the locale variables, and system and machine from
 * uname. A product name file, where readable, gives a better model name. The advertising
 * identifier is not filled in here and stays empty.
 */
#include "fx/FxDevice.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {
std::function<FxDeviceFacts()>& Provider() {
  static std::function<FxDeviceFacts()> provider;
  return provider;
}

// The locale's name, e.g. "en_US.UTF-8", as the system's messages use it.
std::string LocaleName() {
  // The order is the precedence the system gives these variables. One that is set but empty counts
  // as unset.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "C";
}

std::string LanguageName(const std::string& locale) {
  static const std::map<std::string, std::string> names = {
      {"en", "English"}, {"zh", "Chinese"},   {"fr", "French"},  {"de", "German"},  {"es", "Spanish"},
      {"it", "Italian"}, {"ja", "Japanese"},  {"ko", "Korean"},  {"pt", "Portuguese"}, {"ru", "Russian"},
      {"nl", "Dutch"},   {"tr", "Turkish"},   {"ar", "Arabic"},  {"id", "Indonesian"}, {"vi", "Vietnamese"},
      {"th", "Thai"},    {"pl", "Polish"},    {"sv", "Swedish"},
  };
  if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "English";
  // Cuts at the first separator, so "de_DE.UTF-8" looks up "de" and gives "German". Without a
  // separator the whole name is looked up.
  auto it = names.find(locale.substr(0, locale.find_first_of("_.@")));
  return it == names.end() ? "Unknown" : it->second;
}

std::string Region(const std::string& locale) {
  size_t at = locale.find('_');
  // Two characters must follow the underscore. In "en_US" it is at 2 and 2 + 3 equals the size 5,
  // giving "US"; "en_U" is too short and gives "".
  if (at == std::string::npos || at + 3 > locale.size()) return "";
  return locale.substr(at + 1, 2);
}

// A missing or unreadable file gives an empty string, which the caller takes as no answer.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}
}  // namespace

FxDeviceFacts FxDevice::Facts() { return Provider() ? Provider()() : HostFacts(); }

void FxDevice::SetProvider(std::function<FxDeviceFacts()> provider) { Provider() = std::move(provider); }

FxDeviceFacts FxDevice::HostFacts() {
  FxDeviceFacts facts;
  std::string locale = LocaleName();
  facts.country = Region(locale);
  facts.language = LanguageName(locale);
  utsname u{};
  if (uname(&u) == 0) {
    facts.osDescription = std::string(u.sysname) + " " + u.release;
    facts.model = u.machine;
  }
  // Comes after uname so that a product name replaces the bare machine type, which remains as the
  // fallback.
  if (std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name"); !product.empty()) facts.model = product;
  facts.packageName = PACKAGE_NAME;
  return facts;
}
