// The browser's Share (see Share.h): the phone's share sheet through the Web Share API where
// the browser has one; elsewhere the text goes to the clipboard, and a native alert titled with
// the sheet's title says so, as on the desktop.
#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/Share.h"

namespace engine {

namespace {
// clang-format off
EM_JS(int, pipmerge_share, (const char* subject, const char* text), {
  if (!navigator.share) return 0;
  navigator.share({title: UTF8ToString(subject), text: UTF8ToString(text)}).catch(() => {});
  return 1;
});

EM_JS(void, pipmerge_copy, (const char* text), {
  if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(UTF8ToString(text)).catch(() => {});
});
// clang-format on
}  // namespace

void Share::Text(const std::string& subject, const std::string& text, const std::string& sheetTitle) {
  Log::Info("share: {}", subject);
  if (pipmerge_share(subject.c_str(), text.c_str())) return;
  Clipboard::SetText(text);
  pipmerge_copy(text.c_str());
  NativeAlert::Show(sheetTitle, "The text to share was copied to the clipboard.");
}

}  // namespace engine
