// The browser's ImageLibrary (see ImageLibrary.h): a page loads no libraries at run time, so
// SDL_image is linked in and its functions are taken as they are.
#include "engine/platform/ImageLibrary.h"

namespace engine {

const ImageLibrary* ImageLibrary::Get() {
  static const ImageLibrary library{&IMG_Load, &IMG_SavePNG_RW};
  return &library;
}

}  // namespace engine
