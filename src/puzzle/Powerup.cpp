/*
 * Readies a power-up for dragging and plays the effect that matches its type, which is removed
 * again after a short delay.
 */
#include "puzzle/Powerup.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"

using engine::GameObject;

namespace puzzle {

void Powerup::Start() {
  rectTransform = &transform();
  isDraggable = true;
}

void Powerup::CenterImage() {
  auto& t = transform();
  // With pivot and both anchors at 0.5, 0.5 the position is measured from the parent's centre.
  t.pivot = t.anchorMin = t.anchorMax = centerPivot;
}

void Powerup::PowerUPParticlePlay() {
  const std::string* particle = nullptr;
  switch (powerupType) {
    case PowerupType::Bomb: particle = &particlebomb; break;
    case PowerupType::ClearRow: particle = &ParticleClearRow; break;
    case PowerupType::ClearColumn: particle = &particleClearColumn; break;
    case PowerupType::ClearRowAndColumn: return;
  }
  if (particle->empty() || !engine::Prefabs::Exists(*particle)) return;
  const engine::Vec2 at = transform().position();
  // Parented beside the power-up, not under it, so the effect outlives it.
  GameObject* effect = engine::Prefabs::Instantiate(*particle, gameObject()->parent());
  if (!effect) return;
  effect->transform().SetPosition(at);
  // The handle covers an effect that is already gone when the delay ends.
  engine::Tweens::DelayedCall(PARTICLE_SECONDS, [h = effect->handle()] { GameObject::Destroy(h.get()); });
}

}  // namespace puzzle
