/*
 * Opens SDL_image on the first Get and gives every caller the same function table. A failed load
 * is remembered too, so it is not tried again.
 */
#include "engine/platform/ImageLibrary.h"

#include <optional>

#include "engine/platform/LoadedLibrary.h"

namespace engine {

namespace {
std::optional<ImageLibrary> Open() {
  return LoadedLibrary::LoadTable<ImageLibrary>(
      "libSDL2_image-2.0.so.0", "pictures", [](LoadedLibrary& l, ImageLibrary& t) {
        return l.Resolve("IMG_Load", t.Load) && l.Resolve("IMG_SavePNG_RW", t.SavePNG_RW);
      });
}
}  // namespace

const ImageLibrary* ImageLibrary::Get() {
  static const std::optional<ImageLibrary> library = Open();
  return library ? &*library : nullptr;
}

}  // namespace engine
