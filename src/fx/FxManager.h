#pragma once
// Pooled one-shot effects: an effect template is spawned from its pool at a place and turn and
// given back to the pool after a number of seconds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "shell/Singleton.h"

namespace fx {

class FxManager : public shell::Singleton<FxManager> {
 public:
  enum class SFX : int32_t { FlatFX = 0 };

  engine::Handle<engine::GameObject> sfx_root;  // where spawned effects live when no parent is given
  std::vector<std::string> listFX;               // effect templates, indexed by SFX

  // The spawned effect, or null when there is no manager or no template for `sfx`.
  static engine::GameObject* ShowEffect(SFX sfx, engine::Vec2 position, float rotation, float seconds);
  static engine::GameObject* ShowEffect(SFX sfx, engine::Vec2 position, float rotation, engine::GameObject* parent,
                                        float seconds);
  static engine::GameObject* ShowEffect(SFX sfx, engine::Vec2 position, float rotation, engine::GameObject* parent,
                                        engine::Vec2 scale, float seconds);
  static void ShowEffectFlatFX() {}
  static void ShowEffectTouchFlatFX() {}

 private:
  engine::ObjectPool* Pool(SFX sfx);
  std::vector<engine::ObjectPool> pools;
};

}  // namespace fx
