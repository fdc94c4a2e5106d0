#pragma once
// The look shared by every popup template: a dimmed backdrop, a rounded card with a title
// ribbon, big rounded buttons, a round close button and on/off switches. Each builder returns
// what the popup component refers to.
#include <functional>
#include <memory>
#include <string>

#include "app/art/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "engine/render/Sprite.h"
#include "shell/Popups.h"

namespace PopupArt {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

inline constexpr Color kGreenTop = Color::Rgb(124, 214, 92);
inline constexpr Color kGreenBottom = Color::Rgb(52, 150, 60);
inline constexpr Color kBlueTop = Color::Rgb(92, 170, 255);
inline constexpr Color kBlueBottom = Color::Rgb(40, 96, 214);
inline constexpr Color kRedTop = Color::Rgb(255, 120, 110);
inline constexpr Color kRedBottom = Color::Rgb(214, 54, 64);

struct Framed {
  GameObject* card;      // where the content goes
  engine::Text* title;   // the ribbon's label
};
// The popup's root (stretched over its layer, with the Root canvas group), its backdrop and
// its panel of `size`, wired into `popup`.
Framed Frame(GameObject* root, shell::Popups* popup, Vec2 size, const std::string& title);

// A rounded button with a label, its click registered under `handler` ("Class.Method"); every
// press plays the click sound.
engine::Button* BigButton(GameObject* parent, const std::string& name, const std::string& label,
                          const std::string& handler, std::function<void()> action, Vec2 position,
                          Vec2 size = {520, 150}, Color top = kGreenTop, Color bottom = kGreenBottom);
// The round close button at the card's top right corner.
engine::Button* CloseButton(GameObject* card, const std::string& handler, std::function<void()> action);

// One settings row: a glyph, a caption and a switch; answers the switch's image.
engine::Image* ToggleRow(GameObject* card, const std::string& name, const std::string& glyph,
                         const std::string& caption, float y, const std::string& handler,
                         std::function<void()> action);
// The switch pictures.
std::shared_ptr<engine::Sprite> SwitchSprite(bool on);

// A one-line text field with a hint shown while it is empty, found by the driver as `fieldName`
// ("Class.field").
engine::TextInput* Field(GameObject* parent, const std::string& name, const std::string& fieldName,
                         const std::string& hint, Vec2 position, Vec2 size);

// The green cash coin with its "$" and the blue gem, `size` across.
GameObject* CoinIcon(GameObject* parent, const std::string& name, Vec2 position, float size);
GameObject* GemIcon(GameObject* parent, const std::string& name, Vec2 position, float size);

// A dark pill with a coin (or a gem) at its left end and an amount; gives the amount's label.
engine::Text* AmountPill(GameObject* parent, const std::string& name, Vec2 position, float width, bool gem = false);
// The prize at the top of a congratulation: a warm glow behind the coin.
void Prize(GameObject* card, Vec2 position, float size);
// The processing countdown in its pill; gives the label.
engine::Text* ClockPill(GameObject* card, float y);
// The foot of a congratulation on an order: the processing countdown in its pill at `clockY`
// and the OK button, wired into `popup`.
template <class P>
void CountdownFoot(GameObject* card, P* popup, float clockY) {
  popup->processTxt = ClockPill(card, clockY);
  BigButton(card, "OK", "OK", std::string(P::CLASS_NAME) + ".OnOK", [popup] { popup->OnOK(); }, {0, -360}, {480, 150});
}
// A caption over an address field.
engine::TextInput* AddressField(GameObject* card, const std::string& caption, const std::string& fieldName, float y);
// The foot of an order's form (the cash-out's and the exchange's): the PayPal address field at
// `fieldY`, the order's button at `buttonY` and the close button, wired into `popup`.
template <class P>
engine::Button* OrderFoot(GameObject* card, P* popup, const std::string& fieldCaption, float fieldY,
                          const std::string& buttonName, const std::string& buttonLabel, float buttonY) {
  const std::string name = P::CLASS_NAME;
  popup->emailInput = AddressField(card, fieldCaption, name + ".emailInput", fieldY);
  engine::Button* order = BigButton(card, buttonName, buttonLabel, name + ".OnRedeem", [popup] { popup->OnRedeem(); },
                                    {0, buttonY}, {560, 150});
  CloseButton(card, name + ".OnClose", [popup] { popup->OnClose(); });
  return order;
}
// The card of a congratulation on an order, under its "CONGRATS!" ribbon, with the prize at
// `prizeY`; what lies between it and the CountdownFoot is the caller's.
GameObject* CongratsCard(GameObject* root, shell::Popups* popup, float prizeY, float prizeSize);

// A label in the cards' ink colour.
engine::Text* Ink(GameObject* parent, const std::string& name, const std::string& text, float size, Vec2 position,
                  Vec2 box);

}  // namespace PopupArt
