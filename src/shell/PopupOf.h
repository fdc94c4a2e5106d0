#pragma once
// The pattern every popup class X follows: one instance made from X's template under X's layer
// on first use and reused after; the standard animated show and close; a close button that
// does nothing while an animation runs. X names its TEMPLATE path, its CLASS_NAME and its
// Layer(), and adds its own static Show(...) and Init(...).
#include <functional>
#include <utility>

#include "engine/core/ProcessReset.h"
#include "engine/core/SceneManager.h"
#include "shell/GameStatics.h"
#include "shell/Popups.h"

namespace shell {

template <class X>
class PopupOf : public Popups {
 public:
  static inline engine::Handle<X> _Instance;
  std::function<void()> _onClose;  // run after the close animation
  bool animated = true;            // false: shown and closed at once, without the scale animations

  static X* CheckInstance() {
    static const engine::ResetsWithProcess reset{_Instance, X::CLASS_NAME};
    if (!_Instance || _Instance->IsDestroyed()) {
      _Instance.reset();
      engine::GameObject* made = engine::Prefabs::Instantiate(X::TEMPLATE, X::Layer());
      if (X* popup = made ? made->GetComponent<X>() : nullptr) _Instance = popup->template handleAs<X>();
    }
    return _Instance.get();
  }

  // The instance when it has been made and not destroyed since, else null.
  static X* Existing() {
    X* popup = _Instance.get();
    return popup && !popup->IsDestroyed() ? popup : nullptr;
  }

  // The usual Show: the instance, then Init with the arguments, then Appear.
  template <class... Args>
  static X* Open(Args&&... args) {
    X* popup = CheckInstance();
    if (!popup) return nullptr;
    popup->Init(std::forward<Args>(args)...);
    popup->Appear();
    return popup;
  }

  void NextStep(std::any) override {}
  const char* ClassName() const override { return X::CLASS_NAME; }
  void Appear() override {
    Popups::Appear();
    if (animated)
      ShowPanel();
    else
      ShowPanelAtOnce();
  }
  void Disappear() override {
    if (!animated) {
      Popups::Disappear();
      HidePanel();
      Closed();
      return;
    }
    ClosePanel([self = this->template handleAs<PopupOf>()] {
      if (self) self->Closed();
    });
  }
  void Disable() override {
    Popups::Disable();
    HidePanel();
  }
  // Runs when the close animation has completed, after the base Disappear.
  virtual void Closed() {
    if (_onClose) _onClose();
  }
  void OnClose() {
    if (GameStatics::Busy()) return;
    _onClose = nullptr;
    Disappear();
  }
};

}  // namespace shell
