#pragma once
// The screen's class, set once at start by FitResoLoading: tall phones, small old phones and
// three tablet shapes. The popup animations shrink popups on 4:3 tablets.
#include <string>

#include "engine/core/ProcessReset.h"

namespace shell {

class FitReso {
 public:
  static inline bool IS_VERY_TIGHT_WIDTH_PLATFORM = false;
  static inline engine::ResetsWithProcess<bool> IS_VERY_TIGHT_WIDTH_PLATFORMReset_{IS_VERY_TIGHT_WIDTH_PLATFORM, "FitReso::IS_VERY_TIGHT_WIDTH_PLATFORM"};
  static inline bool IS_ASPECT_9_18_ABOVE = false;
  static inline engine::ResetsWithProcess<bool> IS_ASPECT_9_18_ABOVEReset_{IS_ASPECT_9_18_ABOVE, "FitReso::IS_ASPECT_9_18_ABOVE"};
  static inline bool IS_IPHONE_5S_BELOW = false;
  static inline engine::ResetsWithProcess<bool> IS_IPHONE_5S_BELOWReset_{IS_IPHONE_5S_BELOW, "FitReso::IS_IPHONE_5S_BELOW"};
  static inline bool IS_IPHONE_X = false;
  static inline engine::ResetsWithProcess<bool> IS_IPHONE_XReset_{IS_IPHONE_X, "FitReso::IS_IPHONE_X"};
  static inline bool IS_IPAD = false;
  static inline engine::ResetsWithProcess<bool> IS_IPADReset_{IS_IPAD, "FitReso::IS_IPAD"};
  static inline bool IS_TABLET_10_INCH = false;
  static inline engine::ResetsWithProcess<bool> IS_TABLET_10_INCHReset_{IS_TABLET_10_INCH, "FitReso::IS_TABLET_10_INCH"};
  static inline bool IS_TABLET_7_INCH = false;
  static inline engine::ResetsWithProcess<bool> IS_TABLET_7_INCHReset_{IS_TABLET_7_INCH, "FitReso::IS_TABLET_7_INCH"};
  static inline float PopupWinLoseScale = 1;
  static inline engine::ResetsWithProcess<float> PopupWinLoseScaleReset_{PopupWinLoseScale, "FitReso::PopupWinLoseScale"};

  // Sets the flags for a device model and a screen size in pixels.
  static void Classify(const std::string& model, float width, float height);
};

}  // namespace shell
