#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <tuple>

#include "engine/core/Log.h"

namespace engine {

std::string Fonts::directory = "/usr/share/fonts/truetype/dejavu";

namespace {
// The open fonts, closed when the process ends.
struct OpenFonts {
  std::map<std::tuple<int, bool, int>, TTF_Font*> byKey;
  std::set<std::string> failed;
  ~OpenFonts() {
    for (auto& [key, font] : byKey) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
  }
};
}  // namespace

TTF_Font* Fonts::Get(int pixelSize, bool bold, int outline) {
  static OpenFonts fonts;
  auto& open = fonts.byKey;
  auto& failed = fonts.failed;
  auto key = std::make_tuple(pixelSize, bold, outline);
  if (auto it = open.find(key); it != open.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error("font engine could not start: {}", TTF_GetError());
    return nullptr;
  }
  std::string path = directory + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  if (failed.count(path)) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    Log::Error("font {} could not be opened: {}", path, TTF_GetError());
    failed.insert(path);
    return nullptr;
  }
  TTF_SetFontOutline(font, outline);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  open[key] = font;
  return font;
}

}  // namespace engine
