#pragma once
// The animation of an effect template: a puff that swells and fades, star sparks that fly
// out from the centre and fade, a beam that shoots out from its centre along its length and
// fades, or rays that flare up while they turn and then fade. It runs by itself from Start; the
// owner removes the object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BurstEffect : public engine::Component {
 public:
  enum class Kind { Puff, Sparks, Beam, Rays };
  Kind kind = Kind::Puff;
  float duration = 0.6f;
  float reach = 160;  // how far sparks fly, reference pixels
  engine::Vec2 beamFrom{1, 0.1f};  // a beam's starting scale: short along its length
  float spin = 40;                 // how far rays turn, degrees

  void Start() override;
};
