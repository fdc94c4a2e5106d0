#pragma once
// The game's icon on a phone's home screen: the golden die of the logo in its warm light on the
// menus' night sky, painted at any size. A `Rounded` icon is the picture as it shows (rounded
// corners, clear around them); a `FullBleed` one fills its whole square for launchers that cut
// a shape of their own (Android's maskable icons, iOS), with the die inside the centred circle
// that every such cut keeps.
#include "app/art/UiKit.h"

struct SDL_Surface;

class IconArt {
 public:
  enum class Shape { Rounded, FullBleed };
  // The diameter of the circle a launcher's mask always keeps, as a share of the icon's side.
  static constexpr float kSafeZone = 0.8f;
  // The sky's colours, top to bottom (the menus' background).
  static constexpr ui::Color kSkyTop = ui::colors::kDusk, kSkyBottom = ui::colors::kNight;

  // A new ARGB8888 surface of `size` × `size` pixels, the caller's to free.
  static SDL_Surface* Paint(int size, Shape shape);
};
