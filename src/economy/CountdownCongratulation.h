#pragma once
// What the congratulations on an order share (the cash-out's and the gem exchange's): each
// belongs to one of the slots whose processing the game manager counts down in `views`, shows
// that slot's long countdown text while it is open, and closes only as its OK does.
#include <string>

#include "economy/RedeemList.h"
#include "engine/ui/Text.h"
#include "shell/GameManager.h"
#include "shell/PopupOf.h"

namespace economy {

template <class X, shell::CountdownViews shell::GameManager::*views>
class CountdownCongratulation : public shell::PopupOf<X> {
 public:
  static engine::GameObject* Layer() { return shell::Popups::CanvasPopup(); }

  engine::Text* processTxt = nullptr;

  void Awake() override {
    shell::PopupOf<X>::Awake();
    if (shell::GameManager* manager = shell::GameManager::Instance()) AttachCountdown(manager->*views, static_cast<X*>(this));
  }
  // The countdown's text for slot `index`, shown when it is this popup's slot.
  void UpdateProcessText(const std::string& s, int index) {
    if (index == _index && processTxt) processTxt->text = s;
  }
  void OnClose() { static_cast<X*>(this)->OnOK(); }

 protected:
  int _index = -1;  // the slot; -1 until Init
};

}  // namespace economy
