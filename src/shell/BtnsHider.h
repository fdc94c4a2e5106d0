#pragma once
// Shows the cash-reward interface while the cash-reward engine runs and the other objects while
// it does not, a little after the screen starts (the engine may open in between) and again on
// demand when the screen's state changes.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace shell {

class BtnsHider : public engine::Component {
 public:
  std::vector<engine::GameObject*> activatingObject;   // shown while the engine runs
  std::vector<engine::GameObject*> inverseActivating;  // shown while it does not
  std::function<void()> OnInternetOFF;
  float delay = 0;

  void Start() override;
  void Delayed();
  void OverRide() { Delayed(); }

 private:
  engine::Routine DelayedStart();
};

}  // namespace shell
