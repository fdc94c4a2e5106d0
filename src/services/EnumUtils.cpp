#include "services/EnumUtils.h"

#include "engine/Clipboard.h"

void EnumUtils::CopyToClipboard(const std::string& str) { engine::Clipboard::SetText(str); }
