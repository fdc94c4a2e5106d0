#pragma once
// Layered text in the world: a size also lifts the main layer and drops the shadow by size/100.
#include "shell/LayeredText.h"

namespace shell {

class CustomText : public LayeredText {
 public:
  void Size(float size);
};

}  // namespace shell
