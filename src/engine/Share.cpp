/*
 * Copies the text to the clipboard and says so in an alert titled with sheetTitle; the subject is
 * only logged.
 */
#include "engine/Share.h"

#include "engine/Clipboard.h"
#include "engine/core/Log.h"
#include "engine/NativeAlert.h"

namespace engine {

void Share::Text(const std::string& subject, const std::string& text, const std::string& sheetTitle) {
  Log::Info("share: {}", subject);
  Clipboard::SetText(text);
  NativeAlert::Show(sheetTitle, "The text to share was copied to the clipboard.");
}

}  // namespace engine
