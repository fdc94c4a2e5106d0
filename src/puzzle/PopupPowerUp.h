#pragma once
// The power-up shop of the play screen: a golden die (the bomb), a column clear and a row
// clear. The first item taken in a run of the program may be paid with gems; every other one
// by watching a rewarded video. A taken item waits in its own tray slot.
#include <functional>
#include <vector>

#include "engine/core/ProcessReset.h"
#include "engine/ui/Text.h"
#include "puzzle/PowerUpType.h"
#include "shell/PopupOf.h"

namespace puzzle {

class PopupPowerUp : public shell::PopupOf<PopupPowerUp> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Power Up/Popup Power Up";
  static constexpr const char* CLASS_NAME = "PopupPowerUp";
  static constexpr const char* VIDEO_PLACEMENT = "wheel";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  // Items taken through the popup in this run of the program; never reset.
  static inline int popupCounter = 0;
  static inline engine::ResetsWithProcess<int> popupCounterReset_{popupCounter, "PopupPowerUp::popupCounter"};

  bool isShown = false;
  std::vector<engine::GameObject*> videos;           // shown when items are paid by video
  std::vector<engine::GameObject*> DiamondModeShow;  // shown when items are paid with gems
  std::vector<engine::Text*> text;                   // the gem price
  int value = 500;
  bool ad = false;

  static void Show();
  void Init() {}
  void showDiamond();
  void showVideo();
  void OnItem_1();
  void OnItem_2();
  void OnItem_3();
  void Transact(std::function<void()> action);
  void OnGotIt() { OnClose(); }

  void Disable() override;
  void Closed() override;

 private:
  void TakeItem(PowerUpType type);
};

}  // namespace puzzle
