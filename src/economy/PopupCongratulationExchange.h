#pragma once
// The exchange's congratulation: what the player got, the cash balance, and the processing
// countdown of the offer's slot, which it starts afresh.
#include "engine/ui/Text.h"
#include "shell/PopupOf.h"

class PopupCongratulationExchange : public PopupOf<PopupCongratulationExchange> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Congratulation/Popup Congratulation Exchange";
  static constexpr const char* CLASS_NAME = "PopupCongratulationExchange";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  engine::Text* youcangetTxt = nullptr;
  engine::Text* gemTxt = nullptr;
  engine::Text* paypalTxt = nullptr;
  engine::Text* processTxt = nullptr;

  static void Show(int balance, int gemValue, int paypalCellIndex);
  void Init(int balance, int gemValue, int index);
  void UpdateProcessText(const std::string& s, int index);

  void Awake() override;
  void OnOK();
  void OnClose() { OnOK(); }

 private:
  int _index = -1;
};
