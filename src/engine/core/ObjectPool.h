#pragma once
// A pool of reusable objects (effects and the like) built by a factory. Get reactivates an idle
// object or builds a new one; Return deactivates it for reuse. An idle object destroyed in the
// meantime (with its scene, say) is simply forgotten.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class ObjectPool {
 public:
  using Factory = std::function<GameObject*()>;
  explicit ObjectPool(Factory factory) : factory_(std::move(factory)) {}

  // An active object under `parent` (nullptr: a root of the current scene), or nullptr when the
  // factory builds none.
  GameObject* Get(GameObject* parent = nullptr);
  void Return(GameObject* object);
  size_t IdleCount();

 private:
  void ForgetDestroyed();
  Factory factory_;
  std::vector<Handle<GameObject>> idle_;
};

}  // namespace engine
