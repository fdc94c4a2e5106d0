/*
 * Loads SDL_ttf on the first Get and shares one table of its functions from then on. Callers get
 * the whole table or nullptr, so one check of the pointer covers every function in it.
 */
#include "engine/platform/TtfLibrary.h"

#include <optional>

#include "engine/platform/LoadedLibrary.h"

namespace engine {

namespace {
std::optional<TtfLibrary> Load() {
  return LoadedLibrary::LoadTable<TtfLibrary>("libSDL2_ttf-2.0.so.0", "text", [](LoadedLibrary& l, TtfLibrary& t) {
    return l.Resolve("TTF_Init", t.Init) && l.Resolve("TTF_WasInit", t.WasInit) && l.Resolve("TTF_Quit", t.Quit) &&
           l.Resolve("TTF_OpenFont", t.OpenFont) && l.Resolve("TTF_CloseFont", t.CloseFont) &&
           l.Resolve("TTF_SetFontOutline", t.SetFontOutline) && l.Resolve("TTF_SetFontHinting", t.SetFontHinting) &&
           l.Resolve("TTF_SizeUTF8", t.SizeUTF8) && l.Resolve("TTF_FontHeight", t.FontHeight) &&
           l.Resolve("TTF_FontLineSkip", t.FontLineSkip) && l.Resolve("TTF_FontAscent", t.FontAscent) &&
           l.Resolve("TTF_GlyphIsProvided32", t.GlyphIsProvided32) &&
           l.Resolve("TTF_RenderUTF8_Blended", t.RenderUTF8_Blended);
  });
}
}  // namespace

const TtfLibrary* TtfLibrary::Get() {
  // Initialised once, even with several threads calling; an empty result is kept as well, so a
  // missing library stays missing until the program restarts.
  static const std::optional<TtfLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace engine
