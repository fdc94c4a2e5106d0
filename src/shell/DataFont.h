#pragma once
// The fonts shared by the screens, by file name.
#include <string>

#include "shell/AssetHolder.h"

namespace shell {

struct DataFontInfo {
  std::string poppinLight, poppinMedium;
};

class DataFont : public AssetHolder<DataFont> {
 public:
  DataFontInfo fonts;
  static const DataFontInfo& Fonts() { return From(&DataFont::fonts); }
};

}  // namespace shell
