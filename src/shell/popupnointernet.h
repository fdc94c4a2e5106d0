#pragma once
// The no-connection notice: shown once until it is closed, with a got-it button.
#include <string>

#include "shell/PopupOf.h"

namespace shell {

class popupnointernet : public PopupOf<popupnointernet> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/PopUpNoInternet";
  static constexpr const char* CLASS_NAME = "popupnointernet";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  bool isShown = false;

  static void Show();
  void Closed() override;
  void Disable() override;
  void OnGotIt();
  void onOkClick() {}
};

}  // namespace shell
