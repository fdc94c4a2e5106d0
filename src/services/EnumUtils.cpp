/*
 * Hands text to the engine's clipboard and keeps no state.
 */
#include "services/EnumUtils.h"

#include "engine/platform/Clipboard.h"

void EnumUtils::CopyToClipboard(const std::string& str) { engine::Clipboard::SetText(str); }
