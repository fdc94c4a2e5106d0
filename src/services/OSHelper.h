#pragma once
#include <string>

class OSHelper {
 public:
  // True when the text is a mail address and nothing else: it parses, and the bare address it
  // holds is the whole text (no display name, brackets, comments or surrounding blanks).
  static bool IsValidEmail(const std::string& email);
};
