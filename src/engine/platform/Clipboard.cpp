/*
 * Routes clipboard text to SDL while its video subsystem is running, and otherwise to a buffer in
 * the process.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::string& Buffer() {
  static std::string text;
  return text;
}
bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void Clipboard::SetText(const std::string& text) {
  // The buffer is written in both cases, so the text remains readable after the video system shuts
  // down.
  Buffer() = text;
  if (SystemClipboard() && SDL_SetClipboardText(text.c_str()) != 0)
    Log::Warning("clipboard: {}", SDL_GetError());
}

std::string Clipboard::GetText() {
  if (!SystemClipboard()) return Buffer();
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void Clipboard::Reset() { Buffer().clear(); }

}  // namespace engine
