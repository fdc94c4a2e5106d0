/*
 * Finds a text by id, then by language; a language other than en reads the "zh" entry.
 */
#include "fx/TextMap.h"

namespace fx {

std::string TextMap::GetText(const std::string& textId, TextLanguage language) const {
  auto byId = m.find(textId);
  if (byId == m.end()) return "";
  auto text = byId->second.find(language == TextLanguage::en ? "en" : "zh");
  return text == byId->second.end() ? "" : text->second;
}

}  // namespace fx
