/*
 * Builds the popups for trading gems for cash and the invite popup, and registers each builder
 * under its popup's template name. Every builder attaches the popup component to a new root, gets
 * a card from PopupArt and stores in the component the labels and fields it will use later. Button
 * lambdas hold a plain pointer to that component, which sits on the root of the same popup. The
 * layout is worked out by hand as offsets from the centre, so changing one width usually means
 * moving its neighbours.
 */
#include "app/scenes/ExchangePrefabs.h"

#include "app/art/PopupArt.h"
#include "app/scenes/RedeemCellPrefab.h"
#include "economy/PopupCongratulationExchange.h"
#include "economy/PopupExchange.h"
#include "economy/PopupExchangeRedeem.h"
#include "economy/PopupInvite.h"
#include "engine/core/SceneManager.h"

using engine::Color;
using engine::GameObject;
using engine::ImageType;
using engine::Vec2;
using economy::Gems;
using economy::PopupCongratulationExchange;
using economy::PopupExchange;
using economy::PopupExchangeContentCell;
using economy::PopupExchangeRedeem;
using economy::PopupExchangeRedeemCell;
using economy::PopupInvite;
using PopupArt::Ink;
namespace c = ui::colors;

namespace {
constexpr Color kGemBlue = Color::Rgb(41, 182, 246);
// The popups opened over the exchange sit this much lower, clear of its gem count, which stays in
// front of them.
constexpr float kBelowHeaderGem = -70;

const char* kShareSubject = "Pipmerge";
const char* kShareMessage = "Merge dice with me in Pipmerge and earn cash rewards! Use my promo code when you start.";

// A label followed by a small gem, centred together at `at`.
engine::Text* GemAmount(GameObject* parent, const std::string& name, Vec2 at, float fontSize, Color color) {
  // The label box spans -200 to 80 in the row, and its text is right-aligned, so the number stays
  // next to the gem however many digits it has. The gem's centre moves with the font size: at 44
  // it is at 106.4 and its left edge at 84.4, just clear of the label.
  GameObject* row = ui::Node(parent, name, ui::kCentre, at, {400, fontSize * 1.3f});
  auto* label = ui::Label(row, "Value", "0", fontSize, ui::kCentre, {-60, 0}, {280, fontSize * 1.3f}, color);
  label->alignment = engine::TextAnchor::MiddleRight;
  PopupArt::GemIcon(row, "Gem", {80 + fontSize * 0.6f, 0}, fontSize);
  return label;
}

// The gem meter at the top of the exchange.
Gems* HeaderGem(GameObject* card) {
  // AmountPill returns the text inside the pill, so the pill itself is that text's parent. The
  // Gems component goes on the pill and is given the text to write to.
  engine::Text* value = PopupArt::AmountPill(card, "Header Gem", {0, 640}, 420, true);
  auto* meter = value->gameObject()->parent()->AddComponent<Gems>();
  meter->valueTxt = value;
  return meter;
}

GameObject* BuildExchange(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Exchange", parent);
  auto* popup = root->AddComponent<PopupExchange>();
  GameObject* card = PopupArt::Frame(root, popup, {960, 1660}, "EXCHANGE").card;
  popup->headerGem = HeaderGem(card);

  // The row reaches from -410 to 410. Its parts are laid side by side without overlap: the gem
  // count from -406 to -206, the gem from -186 to -126, the equals sign from -119 to -59 and the
  // cash text from -52 to 388. A wider part needs the others shifted too.
  GameObject* rate = ui::Node(card, "Rate", ui::kCentre, {0, 470}, {820, 170});
  ui::Fill(rate, "Back", ui::Rounded(128, 128, 44, Color(0.42f, 0.3f, 0.75f, 0.12f)))->type = ImageType::Sliced;
  // "5,000 (gem) = $10 Paypal Cash", centred on the row.
  popup->gemTxt = ui::Label(rate, "Gems", "5,000", 58, ui::kCentre, {-306, 30}, {200, 80}, kGemBlue);
  popup->gemTxt->alignment = engine::TextAnchor::MiddleRight;
  PopupArt::GemIcon(rate, "Gem", {-156, 30}, 60);
  Ink(rate, "Equals", "=", 58, {-89, 30}, {60, 80});
  popup->paypalTxt = ui::Label(rate, "Cash", "$10 Paypal Cash", 46, ui::kCentre, {168, 30}, {440, 80},
                               Color::Rgb(46, 160, 67));
  popup->paypalTxt->alignment = engine::TextAnchor::MiddleLeft;
  // Keeps the cash text on one line; a second line would run down towards the "You have" line.
  popup->paypalTxt->wordWrap = false;
  GameObject* available = ui::Node(rate, "Available", ui::kCentre, {0, -44}, {800, 60});
  // The player's own gem count is handled by a separate component on this node, and the popup
  // reaches it through rateCell. It must be attached before its availableTxt can be set.
  popup->rateCell = available->AddComponent<PopupExchangeContentCell>();
  auto* you = ui::Label(available, "Caption", "You have", 40, ui::kCentre, {-60, 0}, {240, 60}, c::kDusk, false);
  you->alignment = engine::TextAnchor::MiddleRight;
  // The caption ends at 60 and is right-aligned, while the value starts at 70 and is left-aligned,
  // so they read as one phrase. A long count shrinks to stay within its 200.
  popup->rateCell->availableTxt = ui::Label(available, "Value", "0", 40, ui::kCentre, {170, 0}, {200, 60}, c::kInk);
  popup->rateCell->availableTxt->alignment = engine::TextAnchor::MiddleLeft;
  popup->rateCell->availableTxt->shrinkToFit = true;

  // The function below reads cell->balance, so the balance must be set before it runs. The price
  // is 500 gems for each unit of balance: 10 costs 5000, in line with the rate shown above. The
  // button is ignored because this popup keeps no link to it.
  AddRedeemCells(popup->cells, card, "PopupExchangeRedeemCell", "CLAIM", "DONE", 90,
                 [](PopupExchangeRedeemCell* cell, engine::Button*) {
                   cell->gemValue = cell->balance * 500;
                   cell->gemTxt = GemAmount(cell->gameObject(), "Price", {0, 44}, 44, kGemBlue);
                 });
  PopupArt::CloseButton(card, "PopupExchange.OnClose", [popup] { popup->OnClose(); });
  return root;
}

GameObject* BuildExchangeRedeem(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Exchange Redeem", parent);
  auto* popup = root->AddComponent<PopupExchangeRedeem>();
  GameObject* card = PopupArt::Frame(root, popup, {900, 1100}, "EXCHANGE").card;
  // Only the panel moves down; the root stays where it is. Panel has to be set by this point, so
  // the line must stay after the call to Frame.
  popup->Panel->gameObject()->transform().anchoredPosition.y = kBelowHeaderGem;
  PopupArt::CoinIcon(card, "Coin", {0, 320}, 160);
  popup->paypalTxt = Ink(card, "Amount", "$0", 120, {0, 170}, {700, 152});
  Ink(card, "For", "for", 40, {0, 80}, {200, 50})->bold = false;
  popup->gemTxt = GemAmount(card, "Price", {0, 10}, 70, kGemBlue);
  // Unlike in the cash-out popup, the result is not stored; the popup itself is passed in along
  // with the address hint and the button's texts.
  PopupArt::OrderFoot(card, popup, "PayPal email address", -190, "Exchange", "EXCHANGE", -380);
  return root;
}

// Shows the deal in three lines, each with its own label in the popup: what was received, the gems
// spent and the resulting balance. The countdown goes below them.
GameObject* BuildExchangeCongratulation(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Congratulation Exchange", parent);
  auto* popup = root->AddComponent<PopupCongratulationExchange>();
  GameObject* card = PopupArt::CongratsCard(root, popup, 320, 180);
  // Lowered by the same 70 as the redeem popup, so the panel offset is the same when one follows
  // the other.
  popup->Panel->gameObject()->transform().anchoredPosition.y = kBelowHeaderGem;
  popup->youcangetTxt = Ink(card, "Got", "You got $0", 80, {0, 150}, {780, 110});
  popup->gemTxt = GemAmount(card, "Spent", {0, 60}, 48, kGemBlue);
  popup->paypalTxt = Ink(card, "Balance", "$0", 50, {0, -20}, {700, 70});
  popup->paypalTxt->color = c::kDusk;
  // The balance can grow long, so it shrinks to fit instead of leaving its 700 wide box.
  popup->paypalTxt->shrinkToFit = true;
  PopupArt::CountdownFoot(card, popup, -140);
  return root;
}

GameObject* BuildInvite(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Invite", parent);
  auto* popup = root->AddComponent<PopupInvite>();
  // The share texts live in the popup's fields, so the wording can be changed in the constants
  // above without touching the popup class.
  popup->subject = kShareSubject;
  popup->message = kShareMessage;
  GameObject* card = PopupArt::Frame(root, popup, {900, 1240}, "INVITE FRIENDS").card;
  popup->paypalTxt = PopupArt::AmountPill(card, "Balance", {0, 440}, 440);

  ui::Picture(card, "Glow", ui::Glow(256, Color(1, 0.86f, 0.3f, 0.7f)), ui::kCentre, {0, 250}, {300, 300});
  // Two smiling-face characters serve as the picture of friends, so the font in use must contain
  // that character.
  ui::Label(card, "Friends", "\u263A\u263A", 110, ui::kCentre, {0, 250}, {400, 160}, c::kDusk);
  auto* caption = Ink(card, "Caption", "Got a promo code from a friend?", 44, {0, 120}, {780, 60});
  caption->bold = false;
  popup->promoCodeInput =
      PopupArt::Field(card, "Code", "PopupInvite.promoCodeInput", "PROMO CODE", {0, 10}, {700, 120});
  // COPY and INVITE share a line: 330 wide at -185 and 185, they cover -350 to -20 and 20 to 350,
  // with a gap of 40 between them.
  PopupArt::BigButton(card, "Copy", "COPY", "PopupInvite.OnCopy", [popup] { popup->OnCopy(); }, {-185, -150},
                      {330, 130}, PopupArt::kBlueTop, PopupArt::kBlueBottom);
  PopupArt::BigButton(card, "Invite", "INVITE", "PopupInvite.OnInvite", [popup] { popup->OnInvite(); }, {185, -150},
                      {330, 130});
  auto* share = Ink(card, "Share Caption", "Tell your friends about Pipmerge", 40, {0, -280}, {780, 56});
  share->bold = false;
  // SHARE has a line to itself, and its own colours set it apart from the two buttons above.
  PopupArt::BigButton(card, "Share", "\u2764 SHARE", "PopupInvite.share", [popup] { popup->share(); }, {0, -410},
                      {560, 140}, Color::Rgb(255, 150, 220), Color::Rgb(214, 60, 160));
  PopupArt::CloseButton(card, "PopupInvite.OnClose", [popup] { popup->OnClose(); });
  return root;
}
}  // namespace

// Each TEMPLATE name must go with the builder that attaches the same popup class, because code
// that creates a popup by that name expects to find its component on the result.
void ExchangePrefabs::Register() {
  engine::Prefabs::Register(PopupExchange::TEMPLATE, BuildExchange);
  engine::Prefabs::Register(PopupExchangeRedeem::TEMPLATE, BuildExchangeRedeem);
  engine::Prefabs::Register(PopupCongratulationExchange::TEMPLATE, BuildExchangeCongratulation);
  engine::Prefabs::Register(PopupInvite::TEMPLATE, BuildInvite);
}
