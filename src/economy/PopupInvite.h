#pragma once
// Invite friends: the cash balance, a promo code field with copy and submit, and sharing the
// game. A submitted code goes to the publisher SDK through the ad manager.
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "shell/PopupOf.h"

namespace economy {

class PopupInvite : public shell::PopupOf<PopupInvite> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Invite/Popup Invite";
  static constexpr const char* CLASS_NAME = "PopupInvite";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  engine::Text* paypalTxt = nullptr;
  engine::TextInput* promoCodeInput = nullptr;
  std::string subject;  // the share subject and text
  std::string message;

  static void Show();
  void Init();

  void OnCopy();
  void OnInvite();
  void share();

 private:
  // The code in the field, or nothing after the blank-code warning.
  std::optional<std::string> Code();
};

}  // namespace economy
