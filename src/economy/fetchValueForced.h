#pragma once
// A label that shows the cash balance in dollars afresh each time it becomes active.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace economy {

class fetchValueForced : public engine::Component {
 public:
  engine::Text* targetText = nullptr;

  void OnEnable() override;
};

}  // namespace economy
