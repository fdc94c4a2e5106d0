#include "engine/platform/ImageLibrary.h"

#include <optional>

#include "engine/platform/LoadedLibrary.h"

namespace engine {

namespace {
std::optional<ImageLibrary> Open() {
  LoadedLibrary library("libSDL2_image-2.0.so.0", "pictures");
  if (!library.IsOpen()) return std::nullopt;
  ImageLibrary i{};
  if (!library.Resolve("IMG_Load", i.Load) || !library.Resolve("IMG_SavePNG_RW", i.SavePNG_RW)) return std::nullopt;
  library.Keep();  // loaded for the rest of the run
  return i;
}
}  // namespace

const ImageLibrary* ImageLibrary::Get() {
  static const std::optional<ImageLibrary> library = Open();
  return library ? &*library : nullptr;
}

}  // namespace engine
