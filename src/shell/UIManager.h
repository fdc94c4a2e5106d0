#pragma once
// The play screen's score display and tray boxes.
#include "engine/core/GameObject.h"
#include "engine/core/ProcessReset.h"
#include "engine/ui/Text.h"
#include "shell/Singleton.h"

namespace shell {

class UIManager : public Singleton<UIManager> {
 public:
  engine::Text* scoreText = nullptr;
  // The tray's boxes under a pair, turning with it about its middle; the box under a single
  // die shows in their stead.
  engine::GameObject* boxHolder = nullptr;
  engine::GameObject* singleBox = nullptr;
  engine::GameObject* turnArrow = nullptr;  // beside a pair only: a single die cannot turn
  static inline UIManager* ins = nullptr;    // the last started instance
  static inline engine::ResetsWithProcess<UIManager*> insReset_{ins, "UIManager::ins"};

  void Start() override;
  void OnDestroy() override;
  // Counts the label up to `score`: 1.0 s for a rise above 99, 0.7 s above 49, 0.45 s from 20,
  // 0.35 s below 20.
  void SetScore(int score);
  static float CountDuration(int rise);
  void ShowOneBox();
  void ShowTwoBoxes();
  void ResetBoxes();
  void RotateBoxes();
  void ShowGameOverPanel();
};

}  // namespace shell
