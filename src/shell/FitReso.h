#pragma once
// The screen's class, set once at start by FitResoLoading: tall phones, small old phones and
// three tablet shapes. The popup animations shrink popups on 4:3 tablets.
#include <string>

class FitReso {
 public:
  static inline bool IS_VERY_TIGHT_WIDTH_PLATFORM = false;
  static inline bool IS_ASPECT_9_18_ABOVE = false;
  static inline bool IS_IPHONE_5S_BELOW = false;
  static inline bool IS_IPHONE_X = false;
  static inline bool IS_IPAD = false;
  static inline bool IS_TABLET_10_INCH = false;
  static inline bool IS_TABLET_7_INCH = false;
  static inline float PopupWinLoseScale = 1;

  // Sets the flags for a device model and a screen size in pixels.
  static void Classify(const std::string& model, float width, float height);
};
