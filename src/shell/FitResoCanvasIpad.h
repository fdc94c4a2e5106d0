#pragma once
// On tablets, makes the listed canvas scalers fit the screen's height.
#include <vector>

#include "engine/ui/CanvasScaler.h"
#include "engine/core/Component.h"

namespace shell {

class FitResoCanvasIpad : public engine::Component {
 public:
  std::vector<engine::CanvasScaler*> ListCanvas;
  void Start() override;
};

}  // namespace shell
