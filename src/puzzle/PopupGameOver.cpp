/*
 * Ends a game in two stages. Init settles the best score, drops the kept game and plays the banner
 * with the panel hidden; the banner's end then opens the panel, and the score counts up after the
 * panel's own animation.
 */
#include "puzzle/PopupGameOver.h"

#include <string>

#include "engine/core/Tween.h"
#include "persistence/DataGameSave.h"
#include "persistence/KeptGameSave.h"
#include "puzzle/GameStats.h"
#include "shell/AnimationHelper.h"
#include "shell/PopupConstants.h"
#include "shell/Scenes.h"

using persistence::DataGameSave;
using persistence::KeptGameSave;
using shell::AnimationHelper;
using shell::GameStatics;
using shell::PopupConstants;
using shell::SceneName;
using shell::Scenes;

namespace puzzle {

void PopupGameOver::Show() { Open(); }

int PopupGameOver::PlayerScore() const {
  GameStats* stats = GameStats::Instance();
  return stats ? stats->GetPlayerScore() : 0;
}

void PopupGameOver::Init() {
  if (noSpaceLeftGo) noSpaceLeftGo->SetActive(true);
  if (rootPanel) rootPanel->SetActive(false);
  if (noSpaceLeftAnimation) {
    // Set before Play so that the end cannot be missed. The handle turns the callback into a no-op
    // if the popup is already gone.
    noSpaceLeftAnimation->onDone = [self = handleAs<PopupGameOver>()] {
      if (self) self->OnAnimationDone();
    };
    noSpaceLeftAnimation->Play();
  }
  int score = PlayerScore();
  int best = DataGameSave::data ? DataGameSave::data->bestScore : 0;
  // Strictly greater: with a best of 120, a score of 120 earns no badge and 121 does.
  bool newBest = best < score;
  if (newBest) {
    best = score;
    if (DataGameSave::data) DataGameSave::data->bestScore = score;
  }
  if (newBestGo) newBestGo->SetActive(newBest);
  // An ended game is not offered to continue.
  KeptGameSave::Forget();
  if (scoreTxt) scoreTxt->text = "0";
  if (bestScoreTxt) bestScoreTxt->text = std::to_string(best);
}

void PopupGameOver::OnAnimationDone() {
  if (rootPanel) rootPanel->SetActive(true);
  AnimationHelper::AnimatePopupShowScaleHalf(
      Background, rootPanel, Panel, PopupConstants::TIME_MULTIPLY_APPEAR, [self = handleAs<PopupGameOver>()] {
        if (!self) return;
        // Stops an earlier tween on this object, so that two counts never write the label at once.
        engine::Tweens::Cancel(self->gameObject());
        engine::Tweens::Value(self->gameObject(), 0, static_cast<float>(self->PlayerScore()), COUNT_SECONDS,
                              [label = self->scoreTxt ? self->scoreTxt->handleAs<engine::Text>()
                                                      : engine::Handle<engine::Text>()](float v) {
                                // The cast cuts off the fraction, so 57.8 shows as 57. The label
                                // has its own handle because it is written on later frames.
                                if (label) label->text = std::to_string(static_cast<int>(v));
                              });
      });
}

void PopupGameOver::OnPlay() {
  if (!GameStatics::Busy()) Scenes::ChangeSceneForced(SceneName::Play, false);
}

// Home is always open, even while an animation runs.
void PopupGameOver::OnHomeClick() { Scenes::ChangeSceneForced(SceneName::Home, false); }

}  // namespace puzzle
