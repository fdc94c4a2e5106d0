#include "engine/platform/TtfLibrary.h"

#include <optional>

#include "engine/platform/LoadedLibrary.h"

namespace engine {

namespace {
std::optional<TtfLibrary> Load() {
  LoadedLibrary library("libSDL2_ttf-2.0.so.0", "text");
  if (!library.IsOpen()) return std::nullopt;
  TtfLibrary t{};
  const bool ok = library.Resolve("TTF_Init", t.Init) && library.Resolve("TTF_WasInit", t.WasInit) &&
                  library.Resolve("TTF_Quit", t.Quit) && library.Resolve("TTF_OpenFont", t.OpenFont) &&
                  library.Resolve("TTF_CloseFont", t.CloseFont) &&
                  library.Resolve("TTF_SetFontOutline", t.SetFontOutline) &&
                  library.Resolve("TTF_SetFontHinting", t.SetFontHinting) && library.Resolve("TTF_SizeUTF8", t.SizeUTF8) &&
                  library.Resolve("TTF_FontHeight", t.FontHeight) && library.Resolve("TTF_FontLineSkip", t.FontLineSkip) &&
                  library.Resolve("TTF_FontAscent", t.FontAscent) &&
                  library.Resolve("TTF_GlyphIsProvided32", t.GlyphIsProvided32) &&
                  library.Resolve("TTF_RenderUTF8_Blended", t.RenderUTF8_Blended);
  if (!ok) return std::nullopt;
  library.Keep();  // loaded for the rest of the run
  return t;
}
}  // namespace

const TtfLibrary* TtfLibrary::Get() {
  static const std::optional<TtfLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace engine
