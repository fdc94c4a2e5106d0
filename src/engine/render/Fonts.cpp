#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/platform/TtfLibrary.h"

namespace engine {

std::string Fonts::directory = PIPMERGE_FONTS;

namespace {
// The open fonts, closed when the process ends (in the font engine, which is there: a font is
// opened only once it was loaded).
struct OpenFonts {
  std::map<std::tuple<std::string, int, int>, TTF_Font*> byKey;
  std::set<std::string> failed;
  ~OpenFonts() {
    const TtfLibrary* ttf = TtfLibrary::Get();
    if (!ttf) return;
    for (auto& [key, font] : byKey) ttf->CloseFont(font);
    if (ttf->WasInit()) ttf->Quit();
  }
};

// Keyed by the file too, so a changed folder opens its own fonts. Without the font engine every
// text is left blank.
TTF_Font* Open(const std::string& path, int pixelSize, int outline) {
  const TtfLibrary* ttf = TtfLibrary::Get();  // loaded before `fonts` is made, so it outlives them
  static OpenFonts fonts;
  if (!ttf) return nullptr;
  auto key = std::make_tuple(path, pixelSize, outline);
  if (auto it = fonts.byKey.find(key); it != fonts.byKey.end()) return it->second;
  if (fonts.failed.count(path)) return nullptr;
  if (!ttf->WasInit() && ttf->Init() != 0) {
    Log::Error("font engine could not start: {}", TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = ttf->OpenFont(path.c_str(), pixelSize);
  if (!font) {
    Log::Error("font file {} could not be opened ({}): its text is left blank", path, TTF_GetError());
    fonts.failed.insert(path);
    return nullptr;
  }
  ttf->SetFontOutline(font, outline);
  ttf->SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts.byKey[key] = font;
  return font;
}
}  // namespace

std::string Fonts::Path(bool bold) { return directory + (bold ? "/Quicksand-Bold.ttf" : "/Quicksand-Medium.ttf"); }

TTF_Font* Fonts::Get(int pixelSize, bool bold, int outline) { return Open(Path(bold), pixelSize, outline); }

// The face the label fonts lack symbols in.
TTF_Font* Fonts::Symbols(int pixelSize, int outline) { return Open(directory + "/DejaVuSans.ttf", pixelSize, outline); }

}  // namespace engine
