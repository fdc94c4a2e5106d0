/*
 * Drives the score label and swaps the tray between its pair and single-die views. The label's own
 * text is the only record of the score shown, so SetScore reads it back to find where to count
 * from. Rotation and game over are passed on through ShellHooks, and unset scene references are
 * skipped.
 */
#include "shell/UIManager.h"

#include <charconv>

#include "engine/core/Tween.h"
#include "shell/ShellHooks.h"

namespace shell {

void UIManager::Start() {
  ins = this;
  if (scoreText) scoreText->text = "0";
}

void UIManager::OnDestroy() {
  // A newer instance may have started already, and its registration must stay.
  if (ins == this) ins = nullptr;
  Singleton<UIManager>::OnDestroy();
}

float UIManager::CountDuration(int rise) {
  if (rise > 99) return 1.0f;
  if (rise > 49) return 0.7f;
  if (rise >= 20) return 0.45f;
  return 0.35f;
}

// A count still running is cancelled and the new one goes on from the number on screen. With "30"
// shown and a score of 85, the rise is 55 and takes 0.7 s. Text that is not a number leaves the
// start at 0.
void UIManager::SetScore(int score) {
  if (!scoreText) return;
  int from = 0;
  const std::string& shown = scoreText->text;
  std::from_chars(shown.data(), shown.data() + shown.size(), from);
  engine::Tweens::Cancel(scoreText->gameObject());
  engine::Tweens::Value(scoreText->gameObject(), static_cast<float>(from), static_cast<float>(score),
                        CountDuration(score - from),
                        [label = scoreText->handleAs<engine::Text>()](float v) {
                          // The label is held by handle, since it may be destroyed before the
                          // count ends.
                          if (label) label->text = std::to_string(static_cast<int>(v));
                        });
}

void UIManager::ShowOneBox() {
  if (boxHolder) boxHolder->SetActive(false);
  if (singleBox) singleBox->SetActive(true);
  if (turnArrow) turnArrow->SetActive(false);
}

void UIManager::ShowTwoBoxes() {
  if (boxHolder) boxHolder->SetActive(true);
  if (singleBox) singleBox->SetActive(false);
  if (turnArrow) turnArrow->SetActive(true);
}

void UIManager::ResetBoxes() {
  if (boxHolder) boxHolder->transform().localRotation = 0;
}

void UIManager::RotateBoxes() {
  if (boxHolder) boxHolder->transform().localRotation -= 90.f;
  if (ShellHooks::boxesRotated) ShellHooks::boxesRotated();
}

void UIManager::ShowGameOverPanel() {
  if (ShellHooks::gameOver) ShellHooks::gameOver();
}

}  // namespace shell
