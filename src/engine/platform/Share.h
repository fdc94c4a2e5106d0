#pragma once
// Sharing text with other apps. A phone opens its share sheet; the desktop copies the text to
// the clipboard and says so in a native alert titled with the share sheet's title.
#include <string>

namespace engine {

class Share {
 public:
  static void Text(const std::string& subject, const std::string& text, const std::string& sheetTitle);
};

}  // namespace engine
