#pragma once
// Placed in the first scene: classifies the device's screen when it starts.
#include "engine/core/Component.h"

namespace shell {

class FitResoLoading : public engine::Component {
 public:
  void Start() override;
};

}  // namespace shell
