#include "fx/FxManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"

using engine::GameObject;
using engine::Vec2;

namespace fx {

engine::ObjectPool* FxManager::Pool(SFX sfx) {
  const auto index = static_cast<size_t>(sfx);
  // A negative SFX turns into a huge index and is refused here too.
  if (index >= listFX.size()) return nullptr;
  // Pools are added for the whole list in order, so pool and template indexes match. Growth can
  // move them, so the returned pointer is for immediate use.
  while (pools.size() < listFX.size()) {
    const std::string path = listFX[pools.size()];
    pools.emplace_back([path] { return engine::Prefabs::Instantiate(path); });
  }
  return &pools[index];
}

GameObject* FxManager::ShowEffect(SFX sfx, Vec2 position, float rotation, float seconds) {
  FxManager* manager = Instance();
  return ShowEffect(sfx, position, rotation, manager ? manager->sfx_root.get() : nullptr, {1, 1}, seconds);
}

GameObject* FxManager::ShowEffect(SFX sfx, Vec2 position, float rotation, GameObject* parent, float seconds) {
  return ShowEffect(sfx, position, rotation, parent, {1, 1}, seconds);
}

GameObject* FxManager::ShowEffect(SFX sfx, Vec2 position, float rotation, GameObject* parent, Vec2 scale,
                                  float seconds) {
  FxManager* manager = Instance();
  engine::ObjectPool* pool = manager ? manager->Pool(sfx) : nullptr;
  GameObject* effect = pool ? pool->Get(parent) : nullptr;
  if (!effect) return nullptr;
  // A reused object may still carry its last placement, so position, rotation and scale are all
  // set again.
  effect->transform().SetPosition(position);
  effect->transform().localRotation = rotation;
  effect->transform().localScale = scale;
  // Ends with the effect or the manager, whichever goes first.
  engine::Tweens::DelayedCall(
      seconds,
      [owner = manager->handleAs<FxManager>(), sfx, handle = effect->handle()] {
        // Looks the pool up afresh, since its address may have changed meanwhile.
        if (owner && handle) owner->Pool(sfx)->Return(handle.get());
      },
      effect);
  return effect;
}

}  // namespace fx
