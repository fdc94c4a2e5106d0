#pragma once
// Base of every behaviour attached to a GameObject. The engine calls its steps at fixed moments
// of the frame (see Engine.h for the order); a component overrides the ones it needs.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class RectTransform;
class Collider2D;
class Routine;
class RoutineState;
struct PointerEvent;
using RoutineHandle = std::weak_ptr<RoutineState>;

// Which pointer steps a component takes. Events go to the nearest component up the tree from the
// raycast target whose mask holds the event.
enum PointerMask : unsigned {
  kPointerNone = 0,
  kPointerClick = 1,
  kPointerDrag = 2,  // begin, drag and end together
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject* gameObject() const { return gameObject_; }
  RectTransform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // True while the component is enabled on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return enabledNotified_; }
  bool IsDestroyed() const { return destroyRequested_; }

  // What an alpha tween on this object drives, if this component has an alpha to fade: a subtree
  // fade (a canvas group, rank 2) is chosen over a drawn colour (a graphic, rank 1).
  struct FadeTarget {
    float* alpha = nullptr;
    int rank = 0;
  };
  virtual FadeTarget Fade() { return {}; }
  Handle<Component> handle() const { return {const_cast<Component*>(this), life_}; }
  template <class T>
  Handle<T> handleAs() const {
    return {static_cast<T*>(const_cast<Component*>(this)), life_};
  }

  template <class T>
  T* GetComponent() const;

  // Routines: started at once up to their first wait; they end with the component and stop
  // when it is disabled or its object deactivated. Write routines as member functions or free
  // functions taking their arguments by value (a capturing lambda's captures die with the lambda).
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& routine);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Once a frame. The base does nothing and tells the world so, which then stops calling it:
  // an override never calls Component::Update().
  virtual void Update() { updates_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  virtual void OnPointerClick(PointerEvent&) {}
  virtual void OnBeginDrag(PointerEvent&) {}
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnEndDrag(PointerEvent&) {}

  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

  unsigned pointerMask() const { return pointerMask_; }

 protected:
  void ListenPointer(unsigned mask) { pointerMask_ |= mask; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  unsigned pointerMask_ = kPointerNone;
  size_t worldIndex_ = 0;    // its place in the world's component list
  size_t updaterIndex_ = 0;  // and in its list of components with an Update
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledNotified_ = false;
  bool started_ = false;
  bool destroyRequested_ = false;
  bool updates_ = true;  // false once the base Update ran: the class has no per-frame step
};

}  // namespace engine
