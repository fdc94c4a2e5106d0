#pragma once
// The black fade between scenes: a full-screen image over everything, on the third popup layer,
// that darkens before a scene loads and lightens the next one.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessReset.h"
#include "engine/ui/Image.h"

namespace fx {

class FxSceneSwitch : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Fx/Fx Scene Switch";
  static constexpr float FADE_SECONDS = 0.2f;

  engine::Image* img = nullptr;  // covers the screen
  // The live fade; reads empty once its object is destroyed, with its scene or after a fade-out.
  static inline engine::Handle<FxSceneSwitch> _instance;
  static inline engine::ResetsWithProcess<engine::Handle<FxSceneSwitch>> _instanceReset_{_instance, "FxSceneSwitch::_instance"};

  // Makes the fade when there is none and puts it over everything else on its layer.
  static void CheckInstance();
  // Black from transparent to opaque, then `callbackDone`. Without a fade to draw (no layer or
  // template), `callbackDone` runs at once, so a scene change never waits on it.
  static void ShowFadeIn(std::function<void()> callbackDone);
  // Opaque black to transparent, then the fade object goes.
  static void ShowFadeOut();

 private:
  static engine::Image* Image();
};

}  // namespace fx
