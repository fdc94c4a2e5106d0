/*
 * Exercises a text field built in code: editing by whole characters under a length limit, gaining
 * and losing focus, and switching between its text and the placeholder. The fixture builds a new
 * scene for each test and records the values the field reports, so a test can drive the field
 * directly and then compare both its text and its change history. No window or event queue takes
 * part; clicks and presses are plain calls.
 */
#include <gtest/gtest.h>

#include "engine/backend/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

using namespace engine;

namespace {
class TextInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    auto* o = GameObject::Create("emailInput");
    o->transform().Place({0.5f, 0.5f}, {0, 0}, {600, 100});
    field = o->AddComponent<TextInput>();
    field->fieldName = "PopupPaypalRedeem.emailInput";
    auto* label = GameObject::Create("Text", o)->AddComponent<Text>();
    auto* hint = GameObject::Create("Placeholder", o)->AddComponent<Text>();
    hint->text = "Enter your PayPal email";
    field->textComponent = label->handleAs<Text>();
    field->placeholder = hint->handleAs<Text>();
    field->onValueChanged = [this](const std::string& t) { changes.push_back(t); };
  }
  void TearDown() override { Engine::ResetAll(); }

  TextInput* field = nullptr;
  std::vector<std::string> changes;
};
}  // namespace

TEST_F(TextInputs, EditsWholeCharactersWithinTheLimit) {
  field->characterLimit = 5;
  field->InsertText("a\xC3\xA9");  // "aé"
  // Two characters are already in, so three places remain: the newline is dropped, "bcd" fits and
  // "ef" is cut. The result is five characters in six bytes, as the limit counts characters.
  field->InsertText("b\ncdef");
  EXPECT_EQ(field->text(), "a\xC3\xA9" "bcd");
  for (int i = 0; i < 3; ++i) field->Backspace();
  EXPECT_EQ(field->text(), "a\xC3\xA9");
  field->Backspace();
  EXPECT_EQ(field->text(), "a") << "the two bytes of \xC3\xA9 go together";
  field->Backspace();
  field->Backspace();
  EXPECT_EQ(field->text(), "");
  // Two inserts and six backspaces give seven entries: an insert reports once however many
  // characters it adds, and the last backspace finds nothing to remove.
  EXPECT_EQ(changes, (std::vector<std::string>{"a\xC3\xA9", "a\xC3\xA9" "bcd", "a\xC3\xA9" "bc", "a\xC3\xA9" "b",
                                               "a\xC3\xA9", "a", ""}))
      << "a backspace on an empty field changes nothing";
  field->SetText("abcdefgh");
  EXPECT_EQ(field->text(), "abcde");
}

TEST_F(TextInputs, ClickFocusesEnterSubmitsAndAPressElsewhereBlurs) {
  std::string submitted;
  field->onSubmit = [&](const std::string& t) { submitted = t; };
  EXPECT_EQ(TextInput::Focused(), nullptr);
  PointerEvent click;
  field->OnPointerClick(click);
  EXPECT_EQ(TextInput::Focused(), field);
  field->InsertText("a@b.co");
  field->Submit();
  EXPECT_EQ(submitted, "a@b.co");
  EXPECT_EQ(TextInput::Focused(), nullptr);

  field->Focus();
  TextInput::PressedAt({100, 20});  // on the field
  EXPECT_EQ(TextInput::Focused(), field);
  // The field is 100 units high around the centre, so y = 400 is well outside it.
  TextInput::PressedAt({0, 400});
  EXPECT_EQ(TextInput::Focused(), nullptr);

  field->Focus();
  field->gameObject()->SetActive(false);
  EXPECT_EQ(TextInput::Focused(), nullptr) << "a hidden field keeps no focus";
}

TEST_F(TextInputs, ShowsItsTextOrThePlaceholderAndIsFoundByFieldName) {
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(field->placeholder->gameObject()->activeSelf());
  field->SetText("me@example.com");
  // Label and placeholder are checked with no frame in between, so SetText itself must update
  // both.
  EXPECT_EQ(field->textComponent->text, "me@example.com");
  EXPECT_FALSE(field->placeholder->gameObject()->activeSelf());
  EXPECT_EQ(TextInput::FindByField("PopupPaypalRedeem.emailInput"), field);
  EXPECT_EQ(TextInput::FindByField("PopupExchangeRedeem.emailInput"), nullptr);
  GameObject::Destroy(field->gameObject());
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(TextInput::FindByField("PopupPaypalRedeem.emailInput"), nullptr);
}
