#pragma once
// A small relay of the first touch as three static events. Nothing in the game subscribes
// (dragging and tapping use pointer events); it is kept for tools that want raw touches.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessReset.h"

namespace puzzle {

struct TouchDelegate {
  enum class Phase { Began, Moved, Ended };
  engine::Vec2 position;
  Phase phase = Phase::Began;
};

class TouchManager : public engine::Component {
 public:
  using Handler = std::function<void(const TouchDelegate&)>;
  // Handler lists are replaced whole, never edited in place, so raising an event while a
  // handler subscribes or unsubscribes sees a consistent list.
  using HandlerList = std::shared_ptr<const std::vector<Handler>>;
  static inline HandlerList OnTouchDown, OnTouchUp, OnTouchDrag;
  static inline engine::ResetsWithProcess<HandlerList> OnTouchDownReset_{OnTouchDown, "TouchManager::OnTouchDown"};
  static inline engine::ResetsWithProcess<HandlerList> OnTouchUpReset_{OnTouchUp, "TouchManager::OnTouchUp"};
  static inline engine::ResetsWithProcess<HandlerList> OnTouchDragReset_{OnTouchDrag, "TouchManager::OnTouchDrag"};
  static void Subscribe(HandlerList& event, Handler handler);
  static void ClearAll();

  static TouchManager* Instance();
  void OnEnable() override { instance_ = this; }
  void OnDisable() override;
  void Update() override;

 private:
  static void Raise(const HandlerList& event, const TouchDelegate& touch);
  static inline TouchManager* instance_ = nullptr;
  static inline engine::ResetsWithProcess<TouchManager*> instance_Reset_{instance_, "TouchManager::instance_"};
};

}  // namespace puzzle
