#pragma once
// Base of every dialog: a root canvas group that shows or hides the whole popup, a dimming
// backdrop and a panel that the show and close animations scale and fade. Shown popups sit on
// one process-wide stack, so closing the top one shows the one beneath again; the skip flags
// bend the very next stack operation.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ProcessReset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace shell {

class Popups : public engine::Component {
 public:
  engine::CanvasGroup* Root = nullptr;
  engine::GameObject* Background = nullptr;
  engine::CanvasGroup* Panel = nullptr;

  // Shown and not yet closed, oldest first. A popup destroyed while DestroyIgnore kept the
  // stack reads as empty here and is skipped.
  static inline std::vector<engine::Handle<Popups>> Stacks;
  static inline engine::ResetsWithProcess<std::vector<engine::Handle<Popups>>> StacksReset_{Stacks, "Popups::Stacks"};
  static inline bool IsShowed = false;
  static inline engine::ResetsWithProcess<bool> IsShowedReset_{IsShowed, "Popups::IsShowed"};
  static inline bool StackIgnore = false;
  static inline engine::ResetsWithProcess<bool> StackIgnoreReset_{StackIgnore, "Popups::StackIgnore"};
  static inline bool DisappearIgnore = false;
  static inline engine::ResetsWithProcess<bool> DisappearIgnoreReset_{DisappearIgnore, "Popups::DisappearIgnore"};
  static inline bool DisappearIgnoreNextAppear = false;
  static inline engine::ResetsWithProcess<bool> DisappearIgnoreNextAppearReset_{DisappearIgnoreNextAppear, "Popups::DisappearIgnoreNextAppear"};
  static inline bool DestroyIgnore = false;
  static inline engine::ResetsWithProcess<bool> DestroyIgnoreReset_{DestroyIgnore, "Popups::DestroyIgnore"};
  static inline bool _isSetStacks = false;
  static inline engine::ResetsWithProcess<bool> _isSetStacksReset_{_isSetStacks, "Popups::_isSetStacks"};
  static inline bool IgnoreSoundOneTime = false;
  static inline engine::ResetsWithProcess<bool> IgnoreSoundOneTimeReset_{IgnoreSoundOneTime, "Popups::IgnoreSoundOneTime"};

  // The layers popups are placed on, found by tag and cached until destroyed.
  static engine::GameObject* CanvasPage();
  static engine::GameObject* CanvasPopup();
  static engine::GameObject* CanvasPopupAnimated();
  static engine::GameObject* CanvasPopup2();
  static engine::GameObject* CanvasPopup3();
  static engine::GameObject* CanvasToast();
  static engine::GameObject* CanvasFX();

  virtual void NextStep(std::any value) = 0;
  virtual void Appear();
  virtual void Disappear();
  virtual void Disable();
  // The popup's class name, as the driver's state lists it.
  virtual const char* ClassName() const = 0;

  // On screen: active and not hidden by its root group (a popup left beneath another by
  // DisappearIgnoreNextAppear is stacked but not shown).
  bool IsShown() const { return gameObject()->activeInHierarchy() && (!Root || Root->alpha > 0); }
  // The live popups of the stack, oldest first.
  static std::vector<Popups*> StackedPopups();

  void Awake() override;
  void OnDestroy() override;

 protected:
  // The standard show and close of a popup's panel (the half-scale pair, fitted to tablets);
  // the close ends with the base Disappear and then `after`.
  void ShowPanel();
  void ClosePanel(std::function<void()> after);
  void HidePanel();  // at once, without animation
  void ShowPanelAtOnce();  // the panel and backdrop at their full size, without animation

 private:
  void Hide();
  void DrawOnTop();
  void Close(bool honourNextAppear);
  void RemoveFromStack();
  static void ReshowTop();
  static void OnSceneLoaded();
};

}  // namespace shell
