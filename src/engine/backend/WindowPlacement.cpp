/*
 * Remembers a window's rectangle in the preferences and turns it back into a place to open at.
 * Restore reads what Keep wrote and passes it to Fit, which judges size and position separately,
 * so one can be dropped while the other stays.
 */
#include "engine/backend/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Prefs.h"

namespace engine {

namespace {
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kScale = "WindowScale";

// Length shared by two spans: 0–100 and 90–200 share 10, and spans apart give 0 rather than a
// negative number.
int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

bool ShowsEnoughOn(const WindowRect& w, const WindowRect& d) {
  const int across = Overlap(w.x, w.x + w.width, d.x, d.x + d.width);
  const int down = Overlap(w.y, w.y + w.height, d.y, d.y + d.height);
  // Both directions must pass on the same display. A side shorter than MIN_VISIBLE has to lie on
  // it entirely.
  return across >= std::min(WindowPlacement::MIN_VISIBLE, w.width) &&
         down >= std::min(WindowPlacement::MIN_VISIBLE, w.height);
}
}  // namespace

WindowPlace WindowPlacement::Fit(const std::optional<WindowRect>& kept, int width, int height,
                                 const std::vector<WindowRect>& displays) {
  WindowPlace place{width, height, std::nullopt, std::nullopt};
  if (!kept) return place;
  // A zero size, as Restore passes after a scale change, leaves the given one in place.
  if (kept->width > 0 && kept->height > 0) {
    place.width = std::max(kept->width, MIN_WIDTH);
    place.height = std::max(kept->height, MIN_HEIGHT);
  }
  // The two limits may come from different displays: 1920 × 1080 beside 1080 × 1920 allows 1920 ×
  // 1920. With no displays listed, nothing shrinks.
  int widest = 0, tallest = 0;
  for (const WindowRect& d : displays) {
    widest = std::max(widest, d.width);
    tallest = std::max(tallest, d.height);
  }
  if (widest > 0) place.width = std::min(place.width, widest);
  if (tallest > 0) place.height = std::min(place.height, tallest);
  // Tested with the final size, since shrinking can change how much is visible.
  const WindowRect at{kept->x, kept->y, place.width, place.height};
  if (std::any_of(displays.begin(), displays.end(), [&](const WindowRect& d) { return ShowsEnoughOn(at, d); })) {
    place.x = kept->x;
    place.y = kept->y;
  }
  return place;
}

WindowPlace WindowPlacement::Restore(float scale, int width, int height, const std::vector<WindowRect>& displays) {
  if (!Prefs::HasKey(kX) || !Prefs::HasKey(kY)) return Fit(std::nullopt, width, height, displays);
  WindowRect kept{Prefs::GetInt(kX), Prefs::GetInt(kY), 0, 0};
  // The size only when it was made at this window scale; the position in any case.
  if (std::fabs(Prefs::GetFloat(kScale, -1) - scale) < 1e-4f) {
    kept.width = Prefs::GetInt(kWidth);
    kept.height = Prefs::GetInt(kHeight);
  }
  return Fit(kept, width, height, displays);
}

void WindowPlacement::Keep(const WindowRect& window, float scale) {
  Prefs::SetInt(kX, window.x);
  Prefs::SetInt(kY, window.y);
  Prefs::SetInt(kWidth, window.width);
  Prefs::SetInt(kHeight, window.height);
  Prefs::SetFloat(kScale, scale);
}

}  // namespace engine
