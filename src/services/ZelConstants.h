#pragma once
// The text download with a built-in fallback used for remote configuration.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Routine.h"

class ZelConstants {
 public:
  // GETs `url` and hands its body to callBack; a failed request, an error status or an empty
  // answer hand over the fallback text instead ("" without one). An empty url sends nothing.
  // After the callback the routine waits one frame and ends.
  static engine::Routine AsyncGetDataFromUrl(std::string url, std::optional<std::string> textAssetDefault,
                                             std::function<void(const std::string&)> callBack);
};
