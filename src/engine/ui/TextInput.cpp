/*
 * Keyboard edits build a new string and pass it to SetText, which cuts it, compares it, stores it,
 * updates the labels and then notifies. One handle shared by all fields holds the focus, so
 * focusing a field takes it from the previous one. Focus changes touch no label themselves; Update
 * brings the placeholder in line through Refresh.
 */
#include "engine/ui/TextInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
constexpr double CARET_BLINK_SECONDS = 0.53;

Handle<TextInput>& FocusedField() {
  static Handle<TextInput> focused;
  return focused;
}

std::vector<TextInput*>& Registry() {
  static std::vector<TextInput*> fields;
  return fields;
}
}  // namespace

TextInput::TextInput() {
  ListenPointer(kPointerClick);
  Registry().push_back(this);
}

TextInput::~TextInput() { std::erase(Registry(), this); }

TextInput* TextInput::Focused() {
  TextInput* f = FocusedField().get();
  return f && f->isActiveAndEnabled() ? f : nullptr;
}

// When several usable fields share a name, the one constructed first wins.
TextInput* TextInput::FindByField(std::string_view name) {
  for (TextInput* f : Registry())
    if (f->fieldName == name && f->isActiveAndEnabled() && !f->IsDestroyed()) return f;
  return nullptr;
}

void TextInput::SetText(std::string_view value) {
  // Cut before the comparison, so typing into a full field changes nothing and notifies nobody.
  if (characterLimit > 0) value = Utf8::Prefix(value, characterLimit);
  if (value == text_) return;
  // The copy is complete before text_ changes, because `value` may be a view into text_ itself, as
  // it is from Backspace.
  text_ = std::string(value);
  Refresh();
  if (onValueChanged) onValueChanged(text_);
}

void TextInput::InsertText(std::string_view typed) {
  // Line breaks would end the field's single line.
  std::string clean;
  for (char c : typed)
    if (c != '\n' && c != '\r') clean += c;
  SetText(text_ + clean);
}

// For "aé" (3 bytes) Previous steps over the continuation byte to 1 and leaves "a"; empty text
// stays empty without a callback.
void TextInput::Backspace() { SetText(std::string_view(text_).substr(0, Utf8::Previous(text_, text_.size()))); }

void TextInput::Submit() {
  // Blurred first, so an onSubmit that focuses a field again keeps that focus.
  Blur();
  if (onSubmit) onSubmit(text_);
}

void TextInput::Focus() {
  FocusedField() = handleAs<TextInput>();
  focusedAt_ = Time::unscaledTime;
}

void TextInput::Blur() {
  // Reads the handle directly because Focused() hides a field that is no longer active.
  if (FocusedField().get() == this) FocusedField().reset();
}

void TextInput::PressedAt(Vec2 position) {
  TextInput* f = Focused();
  if (f && !f->transform().ContainsWorldPoint(position)) f->Blur();
}

void TextInput::OnPointerClick(PointerEvent&) { Focus(); }

void TextInput::OnDisable() { Blur(); }

void TextInput::Update() { Refresh(); }

void TextInput::Refresh() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Text* p = placeholder.get()) p->gameObject()->SetActive(text_.empty() && !IsFocused());
}

void TextInput::Draw(Painter& painter, float alpha) {
  Text* t = textComponent.get();
  if (!IsFocused() || !t || !t->isActiveAndEnabled()) return;
  // Shown for the first half of each 1.06 s since Focus: at 1.3 s the remainder 0.24 shows the
  // caret, at 0.7 s it is hidden.
  if (std::fmod(Time::unscaledTime - focusedAt_, 2 * CARET_BLINK_SECONDS) >= CARET_BLINK_SECONDS) return;
  Color c = t->color;
  painter.Draw(Sprite::White(), t->transform().localToWorld(), t->CaretRect(painter.scale()), SpriteRegion::Whole(*Sprite::White()),
               {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * color.a * tint.a * alpha});
}

}  // namespace engine
