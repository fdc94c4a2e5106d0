#pragma once
// Where the window opens: at the size and position the player last left it, kept in the
// preferences ("WindowX", "WindowY", "WindowWidth", "WindowHeight" and the "WindowScale" setting
// the size was made at), as far as that still suits the displays: a position that lies off every
// display is dropped (the window opens centred), and a size too big for every display shrinks to
// the biggest. A changed window scale setting opens at its own size again.
#include <optional>
#include <vector>

namespace engine {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlace {
  int width = 0, height = 0;
  std::optional<int> x, y;  // none: centred
};

class WindowPlacement {
 public:
  static constexpr int MIN_WIDTH = 180;
  static constexpr int MIN_HEIGHT = 320;
  // How much of the window must lie on one display for its position to be kept: enough of it to
  // take hold of and drag back.
  static constexpr int MIN_VISIBLE = 64;

  // The place for a window whose size at `scale` would be `width` × `height`.
  static WindowPlace Restore(float scale, int width, int height, const std::vector<WindowRect>& displays);
  static void Keep(const WindowRect& window, float scale);

  // Where a kept rectangle goes on these displays.
  static WindowPlace Fit(const std::optional<WindowRect>& kept, int width, int height,
                         const std::vector<WindowRect>& displays);
};

}  // namespace engine
