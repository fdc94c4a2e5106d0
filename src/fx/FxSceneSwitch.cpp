/*
 * Fades the screen with one shared image, made on demand and remembered in _instance. Both fades
 * fetch it through Image, cancel the tween under way, set their own starting colour and start a
 * new tween. A finished fade-in leaves the image in place, covering the screen; a finished
 * fade-out destroys its object.
 */
#include "fx/FxSceneSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"
#include "shell/Popups.h"

using engine::Color;
using engine::GameObject;
using shell::Popups;

namespace fx {

void FxSceneSwitch::CheckInstance() {
  // An instance whose object is already destroyed is dropped and replaced, so a new fade never
  // starts on it.
  if (_instance && !_instance->gameObject()->IsDestroyed()) return;
  _instance.reset();
  GameObject* layer = Popups::CanvasPopup3();
  if (!layer) {
    engine::Log::Error("FxSceneSwitch: no third popup layer in this scene");
    return;
  }
  GameObject* object = engine::Prefabs::Instantiate(TEMPLATE, layer);
  auto* fade = object ? object->GetComponent<FxSceneSwitch>() : nullptr;
  if (!fade || !fade->img) {
    engine::Log::Error("FxSceneSwitch: the template has no fade image");
    if (object) GameObject::Destroy(object);
    return;
  }
  object->SetAsLastSibling();
  _instance = fade->handleAs<FxSceneSwitch>();
}

engine::Image* FxSceneSwitch::Image() {
  CheckInstance();
  return _instance ? _instance->img : nullptr;
}

void FxSceneSwitch::ShowFadeIn(std::function<void()> callbackDone) {
  engine::Image* image = Image();
  if (!image) {
    if (callbackDone) callbackDone();
    return;
  }
  engine::Tweens::Cancel(image->gameObject());  // a fade-out under way must not destroy it after all
  image->color = Color(0, 0, 0, 0);
  // Unscaled: a paused game (time scale 0) still leaves its scene.
  engine::Tweens::Alpha(image->gameObject(), 1, FADE_SECONDS)
      .SetIgnoreTimeScale()
      .OnComplete([callbackDone] {
        if (callbackDone) callbackDone();
      });
}

void FxSceneSwitch::ShowFadeOut() {
  engine::Image* image = Image();
  if (!image) return;
  engine::Tweens::Cancel(image->gameObject());
  // Starts fully black whatever alpha the image had, which also suits an image just created in a
  // newly loaded scene.
  image->color = Color::Black();
  GameObject* object = _instance->gameObject();
  engine::Tweens::Alpha(image->gameObject(), 0, FADE_SECONDS)
      .SetIgnoreTimeScale()
      .OnComplete([fade = object->handle()] {
        if (fade) GameObject::Destroy(fade.get());
      });
}

}  // namespace fx
