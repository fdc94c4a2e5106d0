#pragma once
#include <string>

class EnumUtils {
 public:
  static void CopyToClipboard(const std::string& str);  // the system clipboard
};
