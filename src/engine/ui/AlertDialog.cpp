/*
 * Builds a hidden tree of objects once, then each frame copies the current native alert into it.
 * Enable makes the root and keeps the handle that Instance and AnswerKey go through. Update opens
 * and closes only the panel below the root, so the component stays active and goes on polling. The
 * button and the keys just call NativeAlert::PressOk; the panel changes when Update next sees
 * another alert or none.
 */
#include "engine/ui/AlertDialog.h"

#include "engine/core/GameObject.h"
#include "engine/platform/NativeAlert.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Empty until Enable fills it; until then Instance gives null and AnswerKey returns false.
Handle<AlertDialog>& Installed() {
  static Handle<AlertDialog> dialog;
  return dialog;
}

constexpr Color kInk = Color::Rgb(52, 30, 110);
constexpr Vec2 kCardSize{880, 720};

GameObject* Placed(GameObject* parent, const char* name, Vec2 position, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().Place({0.5f, 0.5f}, position, size);
  return o;
}

// Pictures are no raycast target unless asked, so a press on the card's shadow or back goes
// through to the dimmed panel, which has no listener.
Image* Picture(GameObject* o, std::shared_ptr<Sprite> sprite, bool catchesPresses = false) {
  auto* image = o->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->type = ImageType::Sliced;
  image->raycastTarget = catchesPresses;
  return image;
}

Text* Label(GameObject* parent, const char* name, Vec2 position, Vec2 size, float fontSize, bool bold, Color color) {
  auto* text = Placed(parent, name, position, size)->AddComponent<Text>();
  text->fontSize = fontSize;
  text->bold = bold;
  text->color = color;
  text->raycastTarget = false;
  return text;
}
}  // namespace

void AlertDialog::Enable() {
  if (Installed()) return;
  GameObject* root = GameObject::Create("Alert Dialog");
  root->transform().Stretch();
  root->AddComponent<Canvas>()->sortingOrder = SORTING_ORDER;
  root->DontDestroyOnLoad();
  auto* dialog = root->AddComponent<AlertDialog>();
  // Build hangs the panel on gameObject(), so the component must already be attached to the root.
  dialog->Build();
  Installed() = dialog->handleAs<AlertDialog>();
}

AlertDialog* AlertDialog::Instance() { return Installed().get(); }

// Goes by the visible panel, so a key pressed before Update has opened the dialog is not taken.
bool AlertDialog::AnswerKey() {
  AlertDialog* dialog = Instance();
  return dialog && dialog->shown() && NativeAlert::PressOk();
}

bool AlertDialog::shown() const { return panel_ && panel_->activeSelf(); }

// Siblings draw in the order they are made: shadow, back, texts, button edge, button. Making the
// back later would cover what came before it.
void AlertDialog::Build() {
  panel_ = GameObject::Create("Modal", gameObject());
  panel_->transform().Stretch();
  // The dimmed screen takes every press that misses the button.
  Picture(panel_, nullptr, true)->color = Color(0.03f, 0.01f, 0.1f, 0.62f);
  GameObject* card = Placed(panel_, "Card", {0, 40}, kCardSize);
  Picture(Placed(card, "Shadow", {0, -14}, kCardSize), Sprite::RoundedRect(160, 160, 56, Color(0, 0, 0, 0.35f)));
  Picture(Placed(card, "Back", {0, 0}, kCardSize),
          Sprite::RoundedRect(160, 160, 56, Color::Rgb(250, 246, 255), 8, Color::Rgb(255, 202, 40)));
  title_ = Label(card, "Title", {0, 230}, {780, 110}, 64, true, kInk);
  message_ = Label(card, "Message", {0, 40}, {760, 260}, 44, false, kInk);
  // The button's dark edge lies under its face, a little lower.
  Picture(Placed(card, "ButtonEdge", {0, -228}, {480, 150}), Sprite::RoundedRect(128, 128, 46, Color::Rgb(20, 104, 44)));
  GameObject* button = Placed(card, "Button", {0, -220}, {480, 150});
  Picture(button, Sprite::VerticalGradient(128, 128, Color::Rgb(124, 214, 92), Color::Rgb(52, 150, 60), 46), true);
  button->AddComponent<Button>()->AddListener("NativeAlert.PressOk", [] { NativeAlert::PressOk(); });
  button_ = Label(button, "Label", {0, 0}, {460, 140}, 58, true, Color::White());
  button_->outlineColor = Color(0, 0, 0, 0.25f);
  button_->outlineWidth = 3;
  panel_->SetActive(false);
}

void AlertDialog::Update() {
  const Alert* alert = NativeAlert::Current();
  if (!alert) {
    if (shown()) panel_->SetActive(false);
    // 0 stands for "no alert shown", which relies on real alerts having another serial.
    serial_ = 0;
    return;
  }
  // The texts are copied once per serial. When alert 5 follows alert 4 directly, the panel stays
  // open and only its texts change.
  if (alert->serial == serial_) return;
  serial_ = alert->serial;
  title_->text = alert->title;
  message_->text = alert->message;
  button_->text = alert->button;
  panel_->SetActive(true);
}

}  // namespace engine
