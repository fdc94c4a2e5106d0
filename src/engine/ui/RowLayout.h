#pragma once
// Lays its shown children side by side, `spacing` apart, the whole row centred on its own
// middle: a child shown or hidden later moves the others so that the row stays centred.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class RowLayout : public Component {
 public:
  float spacing = 0;

  // Arranges the row before it is first drawn, and again whenever the children shown or the
  // spacing have changed.
  void Update() override;
  void Arrange();

 private:
  std::vector<GameObject*> laid_;  // compared only, never followed
  float laidSpacing_ = 0;
  bool arranged_ = false;
};

}  // namespace engine
