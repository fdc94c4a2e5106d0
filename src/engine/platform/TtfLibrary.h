#pragma once
// SDL_ttf, loaded when the first text is set rather than when the program starts: the library
// and the font and text-shaping libraries it brings along (FreeType, HarfBuzz, GLib...) took a
// third of a returning player's start to map and link, and a headless run draws no text until
// a screenshot asks for it.
#include <SDL_ttf.h>

namespace engine {

struct TtfLibrary {
  decltype(&::TTF_Init) Init;
  decltype(&::TTF_WasInit) WasInit;
  decltype(&::TTF_Quit) Quit;
  decltype(&::TTF_OpenFont) OpenFont;
  decltype(&::TTF_CloseFont) CloseFont;
  decltype(&::TTF_SetFontOutline) SetFontOutline;
  decltype(&::TTF_SetFontHinting) SetFontHinting;
  decltype(&::TTF_SizeUTF8) SizeUTF8;
  decltype(&::TTF_FontHeight) FontHeight;
  decltype(&::TTF_FontLineSkip) FontLineSkip;
  decltype(&::TTF_FontAscent) FontAscent;
  decltype(&::TTF_GlyphIsProvided32) GlyphIsProvided32;
  decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended;

  // The loaded library; nullptr (and a log line, once) when it or one of its functions is missing.
  static const TtfLibrary* Get();
};

}  // namespace engine
