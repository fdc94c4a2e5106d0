/*
 * Start chooses one set of tweens by kind and launches it, after which the component does nothing
 * more itself. Puff, beam and rays animate the component's own object, while sparks moves its
 * children, so the children must exist and the fields be set before Start runs.
 */
#include "app/scenes/BurstEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

void BurstEffect::Start() {
  using engine::Tweens;
  if (kind == Kind::Puff) {
    transform().localScale = {0.5f, 0.5f};
    Tweens::Scale(gameObject(), {1.5f, 1.5f}, duration).SetEase(engine::Ease::OutQuad);
    Tweens::Alpha(gameObject(), 0, duration).SetEase(engine::Ease::InQuad);
    return;
  }
  if (kind == Kind::Beam) {
    transform().localScale = beamFrom;
    Tweens::Scale(gameObject(), {1, 1}, duration * 0.6f).SetEase(engine::Ease::OutQuad);
    Tweens::Alpha(gameObject(), 0, duration).SetEase(engine::Ease::InQuad);
    return;
  }
  if (kind == Kind::Rays) {
    transform().localScale = {0.3f, 0.3f};
    Tweens::Scale(gameObject(), {1, 1}, duration * 0.4f).SetEase(engine::Ease::OutBack);
    Tweens::Rotate(gameObject(), transform().localRotation + spin, duration);
    Tweens::Alpha(gameObject(), 0, duration * 0.55f).SetDelay(duration * 0.45f).SetEase(engine::Ease::InQuad);
    return;
  }
  const auto& sparks = gameObject()->children();
  int n = static_cast<int>(sparks.size());
  for (int i = 0; i < n; ++i) {
    engine::GameObject* spark = sparks[i].get();
    float angle = 2.f * static_cast<float>(M_PI) * i / n + 0.3f;
    // Even sparks fly 0.75 of reach and odd ones all of it: 120 and 160 by default.
    float r = reach * (0.75f + 0.25f * static_cast<float>(i % 2));
    Tweens::MoveLocal(spark, {std::cos(angle) * r, std::sin(angle) * r}, duration).SetEase(engine::Ease::OutQuad);
    Tweens::Rotate(spark, 180.f, duration);
    // The fade begins at 0.4 of the duration and takes a whole one, so a spark is gone after 1.4
    // durations: 0.84 for the default 0.6.
    Tweens::Alpha(spark, 0, duration).SetDelay(duration * 0.4f).SetEase(engine::Ease::InQuad);
  }
}
