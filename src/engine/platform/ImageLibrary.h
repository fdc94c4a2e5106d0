#pragma once
// SDL_image, loaded when the first picture is read or written rather than when the program
// starts: the library and the image formats' libraries it brings along (PNG, JPEG, TIFF, WebP
// and their compressors) took a third of a returning player's start to map and link, and a
// headless run reads no picture until a screenshot asks for one.
#include <SDL_image.h>

namespace engine {

struct ImageLibrary {
  decltype(&::IMG_Load) Load;
  decltype(&::IMG_SavePNG_RW) SavePNG_RW;

  // The loaded library; nullptr (and a log line, once) when it or one of its functions is missing.
  static const ImageLibrary* Get();
};

}  // namespace engine
