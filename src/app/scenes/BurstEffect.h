#pragma once
// The animation of an effect template: a puff that swells and fades, or star sparks that fly
// out from the centre and fade. It runs by itself from Start; the owner removes the object.
#include "engine/core/Component.h"

class BurstEffect : public engine::Component {
 public:
  enum class Kind { Puff, Sparks };
  Kind kind = Kind::Puff;
  float duration = 0.6f;
  float reach = 160;  // how far sparks fly, reference pixels

  void Start() override;
};
