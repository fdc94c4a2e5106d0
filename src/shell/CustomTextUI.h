#pragma once
// Layered text on the interface: a size sets both vertical offsets of the main layer to
// -size/10 and of the shadow to +size/10, the shadow keeping the main layer's horizontal
// offsets.
#include "shell/LayeredText.h"

namespace shell {

class CustomTextUI : public LayeredText {
 public:
  void Size(float size);
};

}  // namespace shell
