#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <tuple>

#include "engine/core/Log.h"

namespace engine {

std::string Fonts::directory = PIPMERGE_FONTS;

namespace {
// The open fonts, closed when the process ends.
struct OpenFonts {
  std::map<std::tuple<std::string, int, int>, TTF_Font*> byKey;
  std::set<std::string> failed;
  ~OpenFonts() {
    for (auto& [key, font] : byKey) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
  }
};

// Keyed by the file too, so a changed folder opens its own fonts.
TTF_Font* Open(const std::string& path, int pixelSize, int outline) {
  static OpenFonts fonts;
  auto key = std::make_tuple(path, pixelSize, outline);
  if (auto it = fonts.byKey.find(key); it != fonts.byKey.end()) return it->second;
  if (fonts.failed.count(path)) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error("font engine could not start: {}", TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    Log::Error("font file {} could not be opened ({}): its text is left blank", path, TTF_GetError());
    fonts.failed.insert(path);
    return nullptr;
  }
  TTF_SetFontOutline(font, outline);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts.byKey[key] = font;
  return font;
}
}  // namespace

std::string Fonts::Path(bool bold) { return directory + (bold ? "/Quicksand-Bold.ttf" : "/Quicksand-Medium.ttf"); }

TTF_Font* Fonts::Get(int pixelSize, bool bold, int outline) { return Open(Path(bold), pixelSize, outline); }

// The face the label fonts lack symbols in.
TTF_Font* Fonts::Symbols(int pixelSize, int outline) { return Open(directory + "/DejaVuSans.ttf", pixelSize, outline); }

}  // namespace engine
