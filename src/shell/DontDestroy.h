#pragma once
// Keeps its object alive across scene loads from the moment it starts.
#include "engine/core/Component.h"

namespace shell {

class DontDestroy : public engine::Component {
 public:
  void Start() override;
};

}  // namespace shell
