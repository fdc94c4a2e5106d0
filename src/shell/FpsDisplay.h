#pragma once
// A frame-rate label: every `updateFrequency` seconds it shows the frames per real second of the
// last interval, as "60 FPS".
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "shell/Singleton.h"

namespace shell {

class FpsDisplay : public Singleton<FpsDisplay> {
 public:
  float updateFrequency = 1;
  engine::Text* text = nullptr;

  void Start() override;
  static std::string Format(double framesPerSecond);

 private:
  engine::Routine Measure();
};

}  // namespace shell
