/*
 * Runs a banner's pop, hold and fade as a chain of tweens, the fade being set up when the pop
 * completes, and calls onDone once the object is hidden.
 */
#include "puzzle/BannerAnimation.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

using engine::Tweens;

namespace puzzle {

void BannerAnimation::Play() {
  engine::GameObject* banner = gameObject();
  // Without this, an earlier run's completion could hide the restarted banner.
  Tweens::Cancel(banner);
  banner->SetActive(true);
  banner->transform().localScale = {0.3f, 0.3f};
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = 0;
  Tweens::Alpha(banner, 1, popSeconds * 0.5f);
  Tweens::Scale(banner, {1, 1}, popSeconds).SetEase(engine::Ease::OutBack).OnComplete([this, banner] {
    Tweens::Alpha(banner, 0, fadeSeconds).SetDelay(holdSeconds).OnComplete([this, banner] {
      banner->SetActive(false);
      if (onDone) onDone();
    });
  });
}

}  // namespace puzzle
