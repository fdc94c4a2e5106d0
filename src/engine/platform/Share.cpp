/*
 * Puts the text on the clipboard, then queues the alert behind any already waiting; the subject
 * goes only to the log.
 */
#include "engine/platform/Share.h"

#include "engine/platform/Clipboard.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeAlert.h"

namespace engine {

void Share::Text(const std::string& subject, const std::string& text, const std::string& sheetTitle) {
  Log::Info("share: {}", subject);
  Clipboard::SetText(text);
  NativeAlert::Show(sheetTitle, "The text to share was copied to the clipboard.");
}

}  // namespace engine
