#pragma once
// The native alert as a player sees it in the window: a modal dialog above everything (adverts
// included) with the open alert's title, message and its one button, answering a click on the
// button, Enter and Esc. Alerts show one at a time in the order they came; nothing under the
// dialog can be pressed while it is open. Headless it shows the same way (screenshots draw it),
// and the driver answers alerts.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class GameObject;
class Text;

class AlertDialog : public Component {
 public:
  static constexpr int SORTING_ORDER = 10000;

  // Makes the dialog (once; it survives scene loads).
  static void Enable();
  static AlertDialog* Instance();
  // Enter or Esc: presses the open alert's button. False when no dialog is open.
  static bool AnswerKey();
  bool shown() const;

  void Update() override;

 private:
  void Build();

  GameObject* panel_ = nullptr;
  Text* title_ = nullptr;
  Text* message_ = nullptr;
  Text* button_ = nullptr;
  uint64_t serial_ = 0;
};

}  // namespace engine
