#pragma once
#include <cstdint>

namespace shell {

// What a PopupYesNo offers: one OK button, yes and no, or yes and no to quit.
enum class ConfirmType : int32_t { Ok = 0, YesNo = 1, YesNoQuit = 2 };

}  // namespace shell
