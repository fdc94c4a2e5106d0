#pragma once
// A rule set's texts: text id → language code → text.
#include <map>
#include <string>

#include "fx/FxTypes.h"

namespace fx {

class TextMap {
 public:
  std::map<std::string, std::map<std::string, std::string>> m;
  // "" when the id, or its text in that language, is missing.
  std::string GetText(const std::string& textId, TextLanguage language) const;
};

}  // namespace fx
