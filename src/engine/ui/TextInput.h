#pragma once
// A one-field text entry. A click focuses it; the window's keyboard text, backspace and enter go
// to the focused field. It shows its text through a Text label (the placeholder label while it is
// empty) and draws a blinking caret after the text while focused. `fieldName` ("Class.field")
// lets the automation driver find it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/core/Handle.h"

namespace engine {

class Text;

class TextInput : public Graphic {
 public:
  TextInput();
  ~TextInput() override;

  std::string fieldName;
  Handle<Text> textComponent;
  Handle<Text> placeholder;
  size_t characterLimit = 0;  // characters, 0: no limit
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onSubmit;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the character limit); tells `onValueChanged` when it changed.
  void SetText(std::string_view text);
  // Keyboard editing, at the end of the text.
  void InsertText(std::string_view typed);
  void Backspace();
  // Enter: tells `onSubmit` and gives up the focus.
  void Submit();

  void Focus();
  void Blur();
  bool IsFocused() const { return Focused() == this; }
  static TextInput* Focused();
  // A press anywhere but on the focused field takes its focus away.
  static void PressedAt(Vec2 referencePosition);
  // The live field with that name, or null.
  static TextInput* FindByField(std::string_view fieldName);

  void Update() override;
  void OnDisable() override;
  void OnPointerClick(PointerEvent&) override;
  void Draw(Painter& painter, float alpha) override;

 private:
  void Refresh();
  std::string text_;
  double focusedAt_ = 0;
};

}  // namespace engine
