/*
 * Makes, reads, blends and saves SDL surfaces in memory. NewSurface and ToArgb give ARGB8888
 * surfaces, the format BlendOver can work on directly; for other pairs of formats it goes through
 * Get and Set, which convert by the surface's own format. SavePng encodes into a string first and
 * hands the finished bytes to Files::WriteAtomic, so a failed encoding never reaches the file.
 */
#include "engine/render/Pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/platform/Files.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The pitch counts bytes and may exceed width × 4, so it is added before the cast. Pixels must be
// 32 bits wide.
uint32_t* Row(const SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// An ARGB8888 pixel as a colour and back, as SDL_GetRGBA and SDL_MapRGBA read and write it.
Color FromArgb(uint32_t p) { return Color::Rgb(p >> 16 & 0xff, p >> 8 & 0xff, p & 0xff, p >> 24); }
uint32_t ToArgbPixel(Color c) {
  return uint32_t{Pixels::Byte(c.a)} << 24 | uint32_t{Pixels::Byte(c.r)} << 16 | uint32_t{Pixels::Byte(c.g)} << 8 |
         Pixels::Byte(c.b);
}

// An SDL stream that appends what it is given to a string, so a PNG can be encoded in memory.
struct StringSink {
  static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
  }
  static Sint64 Size(SDL_RWops* rw) { return static_cast<std::string*>(rw->hidden.unknown.data1)->size(); }
  // The sink only appends, so a seek moves nothing and reports the end, whatever offset is asked
  // for.
  static Sint64 Seek(SDL_RWops* rw, Sint64, int) { return Size(rw); }
  // Frees the stream alone; the string belongs to SavePng.
  static int Close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  }
};
}  // namespace

// A side of zero or less becomes 1, so empty text still gets a surface: 0 × 20 gives 1 × 20, fully
// transparent.
SDL_Surface* Pixels::NewSurface(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Log::Error("surface {}x{} could not be created: {}", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_FillRect(s, nullptr, 0);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return s;
}

// Takes ownership: the surface passed in is freed even when the conversion fails and null is
// returned.
SDL_Surface* Pixels::ToArgb(SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (out) SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
  return out;
}

Color Pixels::Get(const SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return Color::Clear();
  uint8_t r, g, b, a;
  SDL_GetRGBA(Row(s, y)[x], s->format, &r, &g, &b, &a);
  return Color::Rgb(r, g, b, a);
}

void Pixels::Set(SDL_Surface* s, int x, int y, Color c) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  Row(s, y)[x] = SDL_MapRGBA(s->format, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

void Pixels::BlendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y, float alpha) {
  // ARGB8888 on both sides (the UI's surfaces, SDL_ttf's blended text) is read and written
  // directly, and its transparent pixels are passed over unread: every text refresh blends its
  // glyphs here, mostly transparent, at the screen's full pixel size.
  const bool direct = src->format->format == SDL_PIXELFORMAT_ARGB8888 && dst->format->format == SDL_PIXELFORMAT_ARGB8888;
  // Clips to both surfaces: a 10 pixel wide source at x = -3 fills columns 0 to 6 from its own
  // columns 3 to 9.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
  for (int py = y0; py < y1; ++py) {
    const uint32_t* srcRow = Row(src, py - y);
    uint32_t* dstRow = Row(dst, py);
    for (int px = x0; px < x1; ++px) {
      if (direct && (srcRow[px - x] >> 24) == 0) continue;
      Color s = direct ? FromArgb(srcRow[px - x]) : Get(src, px - x, py - y);
      s.a *= alpha;
      if (s.a <= 0) continue;
      Color d = direct ? FromArgb(dstRow[px]) : Get(dst, px, py);
      // Colours are not premultiplied, so the weighted sum is divided by the resulting alpha.
      // White at 0.5 over black at 0.5 gives alpha 0.75 and a grey of 0.5 / 0.75, about 0.67.
      float a = s.a + d.a * (1 - s.a);
      auto mix = [&](float sv, float dv) { return (sv * s.a + dv * d.a * (1 - s.a)) / a; };
      const Color out{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), a};
      if (direct)
        dstRow[px] = ToArgbPixel(out);
      else
        Set(dst, px, py, out);
    }
  }
}

bool Pixels::SavePng(SDL_Surface* surface, const std::string& path) {
  const ImageLibrary* image = ImageLibrary::Get();
  if (!image) return false;
  std::string bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->write = StringSink::Write;
  rw->size = StringSink::Size;
  rw->seek = StringSink::Seek;
  rw->close = StringSink::Close;
  rw->read = nullptr;
  // The last argument has SDL_image close the stream, so it must not be freed again here.
  if (image->SavePNG_RW(surface, rw, 1) != 0) {
    Log::Error("PNG encoding for {} failed: {}", path, IMG_GetError());
    return false;
  }
  return Files::WriteAtomic(path, bytes);
}

}  // namespace engine
