/*
 * Starts a move and a delayed fade that end together, the fade calling onDone.
 */
#include "app/scenes/RiseAndFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

void RiseAndFade::Start() {
  using engine::Tweens;
  const engine::Vec2 from = transform().position();
  Tweens::Move(gameObject(), {from.x, from.y + rise}, seconds).SetEase(engine::Ease::OutCubic);
  // The delay and the fade add up to `seconds`: with 1, the text stays opaque until 0.6 and is
  // gone at 1.
  Tweens::Alpha(gameObject(), 0, seconds * 0.4f).SetDelay(seconds * 0.6f).OnComplete([self = handleAs<RiseAndFade>()] {
    if (self && self->onDone) self->onDone();
  });
}
