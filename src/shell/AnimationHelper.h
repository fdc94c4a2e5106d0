#pragma once
// Show and close animations of popups and single interface elements, on the engine's tweens.
// Every duration and delay is divided by `speed`. The popup recipes set GameStatics.IsAnimating
// while they run, so buttons ignore presses meanwhile; the element recipes leave it alone.
// Every popup of the game opens and closes with the half-scale pair.
#include <functional>

#include "engine/core/ProcessReset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace shell {

class AnimationHelper {
 public:
  using Callback = std::function<void()>;
  static constexpr float TABLET_MULTIPLY = 0.875133f;

  // The popup scale for the device: TABLET_MULTIPLY on a 4:3 tablet, else 1; -1 until the first
  // popup animation computes it.
  static inline float multiply = -1;
  static inline engine::ResetsWithProcess<float> multiplyReset_{multiply, "AnimationHelper::multiply"};
  static float Multiply();

  // From 0.75 of the (fitted) size, growing with an overshoot and fading in; about 0.43 s at
  // speed 3. The backdrop is shown as it is.
  static void AnimatePopupShowScaleHalf(engine::GameObject* background, engine::GameObject* Popup,
                                        engine::CanvasGroup* PopupCanvas, float speed = 1, Callback completeCallback = {},
                                        bool isFitMultiscreen = true);
  // Winding down to 0.75 while fading out, then Popup and backdrop hidden; 0.15 s at speed 2.
  // Does nothing when Popup is gone.
  static void AnimatePopupCloseScaleHalf(engine::GameObject* background, engine::GameObject* Popup,
                                         engine::CanvasGroup* PopupCanvas, float speed = 1, Callback completeCallback = {},
                                         bool isFitMultiscreen = true);

  // From nothing, over a backdrop that darkens to 0.8, with the popup sounds.
  static void AnimatePopupShowScaleFull(engine::GameObject* background, engine::GameObject* Popup,
                                        engine::CanvasGroup* PopupCanvas, float speed = 1, Callback completeCallback = {});
  static void AnimatePopupCloseScaleFull(engine::GameObject* background, engine::GameObject* Popup,
                                         engine::CanvasGroup* PopupCanvas, float speed = 1, Callback completeCallback = {});
  static void AnimatePopupShowFade(engine::GameObject* Popup, engine::CanvasGroup* PopupCanvas, float speed = 1,
                                   Callback completeCallback = {});
  static void AnimatePopupCloseFade(engine::GameObject* Popup, engine::CanvasGroup* PopupCanvas, float speed = 1,
                                    Callback completeCallback = {});

  static void ScaleHalfShow(engine::GameObject* go, engine::CanvasGroup* goCanvasGroup, engine::Vec2 originScale,
                            float speed = 1, Callback completeCallback = {});
  static void ScaleHalfClose(engine::GameObject* go, engine::CanvasGroup* goCanvasGroup, engine::Vec2 originScale,
                             float speed = 1, Callback completeCallback = {});
  static void ScaleFullShow(engine::GameObject* go, engine::CanvasGroup* goCanvasGroup, engine::Vec2 originScale,
                            float speed = 1, Callback completeCallback = {});
  static void ScaleFullClose(engine::GameObject* go, engine::CanvasGroup* goCanvasGroup, engine::Vec2 originScale,
                             float speed = 1, Callback completeCallback = {});

  // Slides the popup vertically from anchored y `from` to `to` over a darkening backdrop.
  static void AnimateGameCenterShow(engine::GameObject* background, engine::GameObject* Popup,
                                    engine::CanvasGroup* PopupCanvas, float from, float to, float speed = 1,
                                    Callback completeCallback = {});
  static void AnimateGameCenterClose(engine::GameObject* background, engine::GameObject* Popup,
                                     engine::CanvasGroup* PopupCanvas, float to, float speed = 1,
                                     Callback completeCallback = {});

  // Routines for a component to run.
  // Switches the image between transparent and opaque white every `distance` seconds until
  // `duration` has passed, then leaves it opaque.
  static engine::Routine BlinkUI(engine::Handle<engine::Image> image, float distance, float duration, Callback callback);
  static engine::Routine ScaleInstantLoopPingPong(engine::Handle<engine::GameObject> go, engine::Vec2 from,
                                                  engine::Vec2 to, float durationEachLoop);
  static engine::Routine ScalePingPong(engine::Handle<engine::GameObject> go, engine::Vec2 from, engine::Vec2 to,
                                       int jumps, float durationEachLoop, Callback callbackDone);

};

}  // namespace shell
