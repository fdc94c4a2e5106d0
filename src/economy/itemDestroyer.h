#pragma once
// Keeps only the newest object of its kind: each time one becomes active, every other object
// carrying an itemDestroyer goes.
#include "engine/core/Component.h"

namespace economy {

class itemDestroyer : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace economy
