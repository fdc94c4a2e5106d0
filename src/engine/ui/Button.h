#pragma once
// A pressable control. A click reaches its listeners only while the button is interactable and
// every canvas group above it is too. Each listener is registered under the name of the handler
// it calls ("Class.Method"), so the automation driver can find a button by what it does. The
// target graphic is tinted while disabled and briefly after a press.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroupChain.h"

namespace engine {

class Graphic;

class Button : public Component {
 public:
  Button();
  ~Button() override;

  bool interactable = true;
  Handle<Graphic> targetGraphic;  // the object's own graphic unless set
  Color normalColor = Color::White();
  Color pressedColor = Color::Rgb(200, 200, 200);
  Color disabledColor = Color::Rgb(200, 200, 200, 128);
  float pressedSeconds = 0.12f;  // real time the pressed tint shows after a click

  void AddListener(std::string handlerName, std::function<void()> action);
  void RemoveAllListeners();
  const std::vector<std::string>& handlerNames() const { return handlerNames_; }
  bool HasHandler(std::string_view handlerName) const;

  // Interactable, live, and under no canvas group that is not interactable.
  bool IsInteractable() const;
  // A click as the player makes it: runs the listeners in order when interactable.
  // False when the button was not interactable.
  bool Invoke();

  // Every button that exists, in creation order.
  static const std::vector<Button*>& All();
  // The topmost live, visible button with that handler (drawn last wins), or null.
  static Button* FindByHandler(std::string_view handlerName);
  // Every live, visible button with that handler, in draw order.
  static std::vector<Button*> FindAllByHandler(std::string_view handlerName);

  void Awake() override;
  void Update() override;
  void OnPointerClick(PointerEvent&) override;

 private:
  std::vector<std::string> handlerNames_;
  std::vector<std::function<void()>> actions_;
  double pressedUntil_ = -1;
  CanvasGroupChain groups_;
};

}  // namespace engine
