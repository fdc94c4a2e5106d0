#pragma once
// Component base with one registered instance per type, reached through Instance().
// A persistent singleton survives scene loads and a later duplicate destroys itself; a
// per-scene one replaces the registration of the previous scene's instance.
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessReset.h"

namespace shell {

template <class T>
class Singleton : public engine::Component {
 public:
  bool IsPersistence = false;

  static T* Instance() { return m_Instance.get(); }
  static void SetInstance(T* instance) {
    static const engine::ResetsWithProcess reset{m_Instance, std::string("Singleton<") + typeid(T).name() + ">"};
    m_Instance = instance ? instance->template handleAs<T>() : engine::Handle<T>();
  }

  // Derived components that need their own creation step call this first and stop when it
  // answers false (the component was a duplicate and is being destroyed).
  bool RegisterSingleton() {
    if (IsPersistence) {
      T* current = Instance();
      if (current && current != static_cast<T*>(this)) {
        duplicate_ = true;
        engine::GameObject::Destroy(gameObject());
        return false;
      }
      SetInstance(static_cast<T*>(this));
      gameObject()->DontDestroyOnLoad();
      return true;
    }
    SetInstance(static_cast<T*>(this));
    return true;
  }

  void Awake() override { RegisterSingleton(); }
  void OnDestroy() override {
    if (Instance() == static_cast<T*>(this)) m_Instance.reset();
  }
  bool IsDuplicate() const { return duplicate_; }

 private:
  static inline engine::Handle<T> m_Instance;
  bool duplicate_ = false;
};

}  // namespace shell
