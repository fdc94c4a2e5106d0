// pipmerge-icons OUT_DIR: the web game's home-screen icons, painted by the game's own art and
// written by its PNG writer (the driver's screenshots'), and the manifest's part that the art
// decides (icons.json: the icons and the colours a browser shows around the game while it
// starts). The web build runs it and scripts/web-assemble.py puts both into the site.
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/art/IconArt.h"
#include "engine/render/Pixels.h"

namespace {
struct Icon {
  const char* file;
  int size;
  IconArt::Shape shape;
  const char* purpose;  // in the manifest; none: the page links it (iOS's own icon)
};
constexpr Icon kIcons[] = {
    {"icon-192.png", 192, IconArt::Shape::Rounded, "any"},
    {"icon-512.png", 512, IconArt::Shape::Rounded, "any"},
    {"icon-maskable-512.png", 512, IconArt::Shape::FullBleed, "maskable"},
    {"apple-touch-icon.png", 180, IconArt::Shape::FullBleed, nullptr},
};

std::string Hex(engine::Color c) {
  using engine::Pixels;
  return fmt::format("#{:02x}{:02x}{:02x}", Pixels::Byte(c.r), Pixels::Byte(c.g), Pixels::Byte(c.b));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pipmerge-icons OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  nlohmann::json icons = nlohmann::json::array();
  for (const Icon& icon : kIcons) {
    SDL_Surface* picture = IconArt::Paint(icon.size, icon.shape);
    const bool written = picture && engine::Pixels::SavePng(picture, dir + "/" + icon.file);
    SDL_FreeSurface(picture);
    if (!written) {
      std::fprintf(stderr, "pipmerge-icons: %s could not be written to %s\n", icon.file, dir.c_str());
      return 1;
    }
    if (icon.purpose)
      icons.push_back({{"src", icon.file}, {"sizes", fmt::format("{0}x{0}", icon.size)}, {"type", "image/png"},
                       {"purpose", icon.purpose}});
  }
  // The splash behind the icon while the game loads, and the bars around it: the night sky the
  // page and the game's screens stand on.
  const nlohmann::json manifest = {{"background_color", Hex(ui::colors::kNight)},
                                   {"theme_color", Hex(ui::colors::kNight)},
                                   {"icons", icons}};
  std::ofstream out(dir + "/icons.json");
  out << manifest.dump(2) << "\n";
  return out ? 0 : 1;
}
