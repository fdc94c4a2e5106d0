/*
 * Plays the show and close animations of popups, plus a few looping effects, by chaining tweens
 * and timed waits. The popup methods raise GameStatics::IsAnimating when they start and lower it
 * when their chain completes; the ScaleHalf and ScaleFull pairs use the same Grow and Shrink steps
 * but leave that flag alone. A show activates its object and sets the starting state before it
 * tweens, while a close deactivates the object after its tweens. Delayed steps hold handles
 * instead of raw pointers, since an object may be destroyed in between. Durations are divided by
 * speed, which must therefore not be zero.
 */
#include "shell/AnimationHelper.h"

#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "shell/GameStatics.h"
#include "shell/FitReso.h"
#include "shell/Sounds.h"
#include "shell/ZelTween.h"

using engine::CanvasGroup;
using engine::Ease;
using engine::GameObject;
using engine::TweenRef;
using engine::Tweens;
using engine::Vec2;

namespace shell {

namespace {
// A destroyed object may still have a non-null pointer, so both cases are tested.
bool Gone(GameObject* o) { return !o || o->IsDestroyed(); }
Vec2 Times(Vec2 v, float f) { return {v.x * f, v.y * f}; }

// The grow of every show: alpha to 1 over 0.3 s, and after 0.25 s the scale to `to` over 1 s
// with an overshoot. Answers the scale tween, whose end is the end of the show.
TweenRef Grow(GameObject* go, CanvasGroup* group, Vec2 to, float speed) {
  // Speed divides the delays as well as the durations. At speed 1 the show ends after 0.25 + 1 =
  // 1.25 s; at speed 2 it ends after 0.625 s.
  if (group) Tweens::Alpha(group->gameObject(), 1, 0.3f / speed);
  return Tweens::Scale(go, to, 1.f / speed).SetDelay(0.25f / speed).SetEase(Ease::OutBack);
}

// The shrink of every close: the scale to `to` over 0.3 s winding up, alpha to 0 over 0.125 s
// after 0.175 s. Answers the fade (a timer of the same length without a group), whose end is
// the end of the close; it ends without completing when `go` is destroyed.
TweenRef Shrink(GameObject* go, CanvasGroup* group, Vec2 to, float speed) {
  Tweens::Scale(go, to, 0.3f / speed).SetEase(Ease::InBack);
  GameObject* faded = group ? group->gameObject() : go;
  // The fade ends together with the scale, as 0.175 + 0.125 = 0.3 s, so a handler on the fade
  // alone can hide the object without cutting the shrink short.
  if (group) return Tweens::Alpha(faded, 0, 0.125f / speed).SetDelay(0.175f / speed);
  return Tweens::Value(faded, 0, 0, 0.125f / speed, [](float) {}).SetDelay(0.175f / speed);
}

// Without a backdrop (none given, or destroyed) the popup still shows, at once.
void Darken(GameObject* background, float speed, AnimationHelper::Callback then) {
  if (Gone(background)) {
    if (then) then();
    return;
  }
  background->SetActive(true);
  // Starting from transparent black makes the fade to 0.8 look the same whatever colour the
  // backdrop was left with.
  if (auto* g = background->GetComponent<engine::Graphic>()) g->color = engine::Color(0, 0, 0, 0);
  Tweens::Alpha(background, 0.8f, 0.125f / speed).OnComplete(std::move(then));
}

// Hides `popup`, then fades the backdrop out and hides it too before `then`.
void Lighten(GameObject* popup, GameObject* background, float speed, AnimationHelper::Callback then) {
  popup->SetActive(false);
  if (Gone(background)) {
    if (then) then();
    return;
  }
  Tweens::Alpha(background, 0, 0.125f / speed).OnComplete([bg = background->handle(), then] {
    if (bg) bg->SetActive(false);
    if (then) then();
  });
}

// IgnorePopupShow silences one sound: the first call that finds it set clears it and plays
// nothing, whether that call is for a show or a close.
void PopupSound(Sounds::Clip Sounds::*clip) {
  if (Sounds::IgnorePopupShow)
    Sounds::IgnorePopupShow = false;
  else
    Sounds::Play(clip);
}

// The flag drops before the callback runs, so a callback that starts another popup animation can
// raise it again and have it stay raised.
AnimationHelper::Callback Finish(AnimationHelper::Callback callback) {
  return [callback] {
    GameStatics::IsAnimating = false;
    if (callback) callback();
  };
}
}  // namespace

float AnimationHelper::Multiply() {
  // A negative value means not worked out yet. The result is kept, so FitReso::IS_IPAD has to be
  // settled before the first call.
  if (multiply < 0) multiply = FitReso::IS_IPAD ? TABLET_MULTIPLY : 1.f;
  return multiply;
}

void AnimationHelper::AnimatePopupShowScaleHalf(GameObject* background, GameObject* Popup, CanvasGroup* PopupCanvas,
                                                float speed, Callback completeCallback, bool isFitMultiscreen) {
  float fit = Multiply();
  if (Gone(Popup)) return;
  float f = isFitMultiscreen ? fit : 1.f;
  GameStatics::IsAnimating = true;
  Popup->SetActive(true);
  // The popup starts at three quarters of its final size: with f at 0.8 it grows from 0.6 to 0.8.
  Popup->transform().localScale = {0.75f * f, 0.75f * f};
  if (PopupCanvas) PopupCanvas->alpha = 0;
  if (background) background->SetActive(true);
  auto popup = Popup->handle();
  // An empty handle stands for no group, and Grow then leaves out the fade.
  auto group = PopupCanvas ? PopupCanvas->handleAs<CanvasGroup>() : engine::Handle<CanvasGroup>();
  // The backdrop is already on by now, with no fade of its own. At speed 1 the show takes 0.05 +
  // 1.25 = 1.3 s.
  Tweens::DelayedCall(
      0.05f / speed,
      [popup, group, f, speed, completeCallback] {
        if (!popup) return;
        Grow(popup.get(), group.get(), {f, f}, speed).OnComplete([completeCallback] {
          if (completeCallback) completeCallback();
          GameStatics::IsAnimating = false;
        });
      },
      Popup);
}

void AnimationHelper::AnimatePopupCloseScaleHalf(GameObject* background, GameObject* Popup, CanvasGroup* PopupCanvas,
                                                 float speed, Callback completeCallback, bool isFitMultiscreen) {
  if (Gone(Popup)) return;
  float f = isFitMultiscreen ? Multiply() : 1.f;
  GameStatics::IsAnimating = true;
  auto popup = Popup->handle();
  auto bg = background ? background->handle() : engine::Handle<GameObject>();
  Shrink(Popup, PopupCanvas, {0.75f * f, 0.75f * f}, speed).OnComplete([popup, bg, completeCallback] {
    if (!popup) return;
    GameStatics::IsAnimating = false;
    // Popup and backdrop are hidden before the callback, so a callback that shows them again isn't
    // undone.
    popup->SetActive(false);
    if (bg) bg->SetActive(false);
    if (completeCallback) completeCallback();
  });
}

void AnimationHelper::AnimatePopupShowScaleFull(GameObject* background, GameObject* Popup, CanvasGroup* PopupCanvas,
                                                float speed, Callback completeCallback) {
  if (Gone(Popup)) return;
  float f = Multiply();
  GameStatics::IsAnimating = true;
  PopupSound(&Sounds::Sfx_Show_Popup);
  Popup->SetActive(true);
  Popup->transform().localScale = {0, 0};
  if (PopupCanvas) PopupCanvas->alpha = 0;
  auto popup = Popup->handle();
  auto group = PopupCanvas ? PopupCanvas->handleAs<CanvasGroup>() : engine::Handle<CanvasGroup>();
  // Growing waits until the backdrop is dark, so at speed 1 the show takes 0.125 + 1.25 = 1.375 s,
  // or 1.25 s without a backdrop.
  Darken(background, speed, [popup, group, f, speed, completeCallback] {
    if (popup) Grow(popup.get(), group.get(), {f, f}, speed).OnComplete(Finish(completeCallback));
  });
}

void AnimationHelper::AnimatePopupCloseScaleFull(GameObject* background, GameObject* Popup, CanvasGroup* PopupCanvas,
                                                 float speed, Callback completeCallback) {
  if (Gone(Popup)) return;
  GameStatics::IsAnimating = true;
  PopupSound(&Sounds::Sfx_Hide_Popup);
  auto popup = Popup->handle();
  auto bg = background ? background->handle() : engine::Handle<GameObject>();
  // The backdrop stays dark until the popup has shrunk away, then fades: 0.3 + 0.125 = 0.425 s at
  // speed 1.
  Shrink(Popup, PopupCanvas, {0, 0}, speed).OnComplete([popup, bg, speed, completeCallback] {
    if (popup) Lighten(popup.get(), bg.get(), speed, Finish(completeCallback));
  });
}

void AnimationHelper::AnimatePopupShowFade(GameObject* Popup, CanvasGroup* PopupCanvas, float speed,
                                           Callback completeCallback) {
  if (Gone(Popup)) return;
  GameStatics::IsAnimating = true;
  Popup->SetActive(true);
  if (PopupCanvas) PopupCanvas->alpha = 0;
  // The fade runs on the group's own object, which need not be the popup; without a group it runs
  // on the popup itself.
  GameObject* faded = PopupCanvas ? PopupCanvas->gameObject() : Popup;
  Tweens::DelayedCall(
      0.05f / speed,
      [faded = faded->handle(), speed, completeCallback] {
        if (!faded) return;
        Tweens::Alpha(faded.get(), 1, 0.3f / speed).OnComplete([completeCallback] {
          if (completeCallback) completeCallback();
          GameStatics::IsAnimating = false;
        });
      },
      Popup);
}

void AnimationHelper::AnimatePopupCloseFade(GameObject* Popup, CanvasGroup* PopupCanvas, float speed,
                                            Callback completeCallback) {
  if (Gone(Popup)) return;
  GameStatics::IsAnimating = true;
  GameObject* faded = PopupCanvas ? PopupCanvas->gameObject() : Popup;
  // Fades in place without touching the scale, and hides the popup before the callback so that the
  // callback may show it again.
  Tweens::Alpha(faded, 0, 0.3f / speed).OnComplete([popup = Popup->handle(), completeCallback] {
    GameStatics::IsAnimating = false;
    if (popup) popup->SetActive(false);
    if (completeCallback) completeCallback();
  });
}

// originScale is the full size: with 1.2 the object starts at 0.6 and grows back to 1.2. The
// object is used unchecked, so it must be alive.
void AnimationHelper::ScaleHalfShow(GameObject* go, CanvasGroup* goCanvasGroup, Vec2 originScale, float speed,
                                    Callback completeCallback) {
  go->SetActive(true);
  go->transform().localScale = Times(originScale, 0.5f);
  if (goCanvasGroup) goCanvasGroup->alpha = 0;
  Grow(go, goCanvasGroup, originScale, speed).OnComplete(std::move(completeCallback));
}

void AnimationHelper::ScaleHalfClose(GameObject* go, CanvasGroup* goCanvasGroup, Vec2 originScale, float speed,
                                     Callback completeCallback) {
  // The object is left inactive at half of originScale; either show method sets the scale afresh.
  Shrink(go, goCanvasGroup, Times(originScale, 0.5f), speed).OnComplete([go = go->handle(), completeCallback] {
    if (go) go->SetActive(false);
    if (completeCallback) completeCallback();
  });
}

void AnimationHelper::ScaleFullShow(GameObject* go, CanvasGroup* goCanvasGroup, Vec2 originScale, float speed,
                                    Callback completeCallback) {
  go->SetActive(true);
  go->transform().localScale = {0, 0};
  if (goCanvasGroup) goCanvasGroup->alpha = 0;
  Grow(go, goCanvasGroup, originScale, speed).OnComplete(std::move(completeCallback));
}

// The target is zero whatever the original size, so originScale isn't needed. The scale stays at
// zero afterwards, so activating the object again without restoring its scale shows nothing.
void AnimationHelper::ScaleFullClose(GameObject* go, CanvasGroup* goCanvasGroup, Vec2 /*originScale*/, float speed,
                                     Callback completeCallback) {
  Shrink(go, goCanvasGroup, {0, 0}, speed).OnComplete([go = go->handle(), completeCallback] {
    if (go) go->SetActive(false);
    if (completeCallback) completeCallback();
  });
}

void AnimationHelper::AnimateGameCenterShow(GameObject* background, GameObject* Popup, CanvasGroup* PopupCanvas,
                                            float from, float to, float speed, Callback completeCallback) {
  if (Gone(Popup)) return;
  GameStatics::IsAnimating = true;
  Popup->SetActive(true);
  // The popup slides vertically from `from` to `to`, and its x is set to 0.
  Popup->transform().anchoredPosition = {0, from};
  if (PopupCanvas) PopupCanvas->alpha = 0;
  auto popup = Popup->handle();
  auto group = PopupCanvas ? PopupCanvas->handleAs<CanvasGroup>() : engine::Handle<CanvasGroup>();
  Darken(background, speed, [popup, group, to, speed, completeCallback] {
    if (!popup) return;
    if (group) Tweens::Alpha(group->gameObject(), 1, 0.3f / speed);
    // The slide outlasts the 0.3 s fade that starts with it, so its end is the end of the show:
    // 0.125 + 1 = 1.125 s at speed 1 with a backdrop.
    ZelTween::MoveAnchorY(popup.get(), to, 1.f / speed, Finish(completeCallback));
  });
}

void AnimationHelper::AnimateGameCenterClose(GameObject* background, GameObject* Popup, CanvasGroup* PopupCanvas,
                                             float to, float speed, Callback completeCallback) {
  if (Gone(Popup)) return;
  GameStatics::IsAnimating = true;
  auto popup = Popup->handle();
  auto bg = background ? background->handle() : engine::Handle<GameObject>();
  auto group = PopupCanvas ? PopupCanvas->handleAs<CanvasGroup>() : engine::Handle<CanvasGroup>();
  // The stages run one after another: slide, popup fade, then backdrop fade. At speed 1 that is 1
  // + 0.3 + 0.125 = 1.425 s.
  ZelTween::MoveAnchorY(Popup, to, 1.f / speed, [popup, bg, group, to, speed, completeCallback] {
    if (!popup) return;
    auto end = [popup, bg, to, speed, completeCallback] {
      // Tested again because the popup may have been destroyed during its fade.
      if (!popup) return;
      Lighten(popup.get(), bg.get(), speed, [popup, to, completeCallback] {
        GameStatics::IsAnimating = false;
        if (completeCallback) completeCallback();
        if (popup) popup->transform().anchoredPosition = {0, to};
      });
    };
    GameObject* faded = group ? group->gameObject() : popup.get();
    Tweens::Alpha(faded, 0, 0.125f / speed).SetDelay(0.175f / speed).OnComplete(end);
  });
}

engine::Routine AnimationHelper::BlinkUI(engine::Handle<engine::Image> image, float distance, float duration,
                                         Callback callback) {
  // blinkClock restarts at each switch, while totalClock measures the whole effect. With distance
  // 0.5, duration 2 and frames of 0.25 s, the image switches at 0.5, 1, 1.5 and 2 s, and ends at 2
  // s.
  float blinkClock = 0, totalClock = 0;
  bool visible = true;
  for (;;) {
    co_await engine::NextFrame{};
    blinkClock += engine::Time::deltaTime;
    totalClock += engine::Time::deltaTime;
    if (blinkClock >= distance) {
      // Time beyond `distance` is dropped, so switches fall on whole frames: with distance 0.5 and
      // frames of 0.2 s they come every 0.6 s.
      blinkClock = 0;
      visible = !visible;
      if (image) image->color = engine::Color(1, 1, 1, visible ? 1.f : 0.f);
    }
    if (totalClock >= duration) {
      // Whichever phase the blink is in, the image ends visible; any tint it had before is
      // replaced by white.
      if (image) image->color = engine::Color::White();
      if (callback) callback();
      co_return;
    }
  }
}

engine::Routine AnimationHelper::ScaleInstantLoopPingPong(engine::Handle<GameObject> go, Vec2 from, Vec2 to,
                                                          float durationEachLoop) {
  // Running tweens on the object are cancelled, as they could overwrite the scales set here.
  if (go) Tweens::Cancel(go.get());
  for (;;) {
    if (!go) co_return;
    go->transform().localScale = from;
    co_await engine::WaitForSeconds{durationEachLoop / 2};
    // The object may be destroyed during either wait, so it is tested again after each one before
    // its transform is touched.
    if (!go) co_return;
    go->transform().localScale = to;
    co_await engine::WaitForSeconds{durationEachLoop / 2};
  }
}

engine::Routine AnimationHelper::ScalePingPong(engine::Handle<GameObject> go, Vec2 from, Vec2 to, int jumps,
                                               float durationEachLoop, Callback callbackDone) {
  if (go) {
    Tweens::Cancel(go.get());
    go->transform().localScale = from;
  }
  // Each jump takes half its time to reach `to` and half to return: 3 jumps of 0.4 s last about
  // 1.2 s. The loop also ends once the object is gone.
  for (int i = 0; i < jumps && go; ++i) {
    Tweens::Scale(go.get(), to, durationEachLoop / 2).OnComplete([go, from, durationEachLoop] {
      if (go) Tweens::Scale(go.get(), from, durationEachLoop / 2);
    });
    co_await engine::WaitForSeconds{durationEachLoop};
  }
  // Reached with zero jumps or a destroyed object too, so the caller still hears the end unless
  // the routine is stopped.
  if (callbackDone) callbackDone();
}

}  // namespace shell
