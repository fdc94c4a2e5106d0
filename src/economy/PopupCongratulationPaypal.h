#pragma once
// Shown after an accepted cash-out review: the amount on its way and the 72-hour processing
// countdown of its slot, which it starts afresh.
#include "engine/ui/Text.h"
#include "shell/PopupOf.h"

class PopupCongratulationPaypal : public PopupOf<PopupCongratulationPaypal> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Congratulation/Popup Congratulation Paypal";
  static constexpr const char* CLASS_NAME = "PopupCongratulationPaypal";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  engine::Text* paypalTxt = nullptr;
  engine::Text* processTxt = nullptr;

  PopupCongratulationPaypal() { animated = false; }

  // `balanceReward`: dollars.
  static void Show(float balanceReward, int index);
  void Init(float balanceReward, int index);
  void UpdateProcessText(const std::string& s, int index);

  void Awake() override;
  void OnOK();
  void OnClose() { OnOK(); }

 private:
  int _index = -1;
};
