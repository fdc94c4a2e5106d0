// The browser's TtfLibrary (see TtfLibrary.h): a page loads no libraries at run time, so
// SDL_ttf is linked in and its functions are taken as they are.
#include "engine/platform/TtfLibrary.h"

namespace engine {

const TtfLibrary* TtfLibrary::Get() {
  static const TtfLibrary library{&TTF_Init,           &TTF_WasInit,        &TTF_Quit,       &TTF_OpenFont,
                                  &TTF_CloseFont,      &TTF_SetFontOutline, &TTF_SetFontHinting,
                                  &TTF_SizeUTF8,       &TTF_FontHeight,     &TTF_FontLineSkip,
                                  &TTF_FontAscent,     &TTF_GlyphIsProvided32, &TTF_RenderUTF8_Blended};
  return &library;
}

}  // namespace engine
