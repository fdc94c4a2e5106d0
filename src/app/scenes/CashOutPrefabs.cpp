/*
 * Builds the popups of the cash-out flow in code and registers each builder under its popup's
 * template name. The builders share one pattern: create a root under the given parent, attach the
 * popup component, get a card from PopupArt, then fill the card and store the labels and buttons
 * that the popup will need in its fields. Texts such as "$0" are only placeholders until the popup
 * writes its own values. Positions are offsets from the centre, with y growing upwards.
 */
#include "app/scenes/CashOutPrefabs.h"

#include "app/art/PopupArt.h"
#include "app/scenes/RedeemCellPrefab.h"
#include "economy/PopupCongratulationPaypal.h"
#include "economy/PopupPaypal.h"
#include "economy/PopupPaypalBalance.h"
#include "economy/PopupPaypalRedeem.h"
#include "engine/core/SceneManager.h"

using engine::Color;
using engine::GameObject;
using engine::ImageType;
using economy::PopupCongratulationPaypal;
using economy::PopupPaypal;
using economy::PopupPaypalBalance;
using economy::PopupPaypalCell;
using economy::PopupPaypalRedeem;
using PopupArt::Ink;
namespace c = ui::colors;

namespace {

// The balance under its caption; gives the amount's label.
engine::Text* BalanceBanner(GameObject* card, const std::string& caption, float y) {
  // The caption sits 84 above the pill, so one `y` moves both: at 580 the caption is at 664.
  Ink(card, "Balance Caption", caption, 40, {0, y + 84}, {700, 50})->color = c::kDusk;
  return PopupArt::AmountPill(card, "Balance", {0, y}, 560);
}

GameObject* BuildPaypal(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Paypal", parent);
  auto* popup = root->AddComponent<PopupPaypal>();
  GameObject* card = PopupArt::Frame(root, popup, {960, 1620}, "CASH OUT").card;
  popup->balanceTxt = BalanceBanner(card, "YOUR BALANCE", 580);
  auto* hint = Ink(card, "Hint", "Redeem your cash to PayPal", 40, {0, 450}, {800, 60});
  hint->bold = false;
  // AddRedeemCells fills popup->cells and calls the function below for a cell to add what is
  // special to this popup. The function must store the button in redeembtnStatus, because nothing
  // else here links the cell to it.
  AddRedeemCells(popup->cells, card, "PopupPaypalCell", "REDEEM", "ACTIVATED", 110,
                 [](PopupPaypalCell* cell, engine::Button* redeem) {
                   cell->redeembtnStatus = redeem;
                   auto* caption = Ink(cell->gameObject(), "Caption", "PayPal cash", 34, {0, 48}, {360, 44});
                   caption->color = c::kDusk;
                   caption->bold = false;
                 });
  // The string is the name by which the button can be found, as with the driver's press command,
  // while the lambda does the work. The two are independent, so renaming the method means changing
  // both.
  PopupArt::CloseButton(card, "PopupPaypal.OnClose", [popup] { popup->OnClose(); });
  return root;
}

// The popup keeps two links: the amount label, and in `btn` whatever OrderFoot returns for the
// foot that holds the address field and the REDEEM button.
GameObject* BuildRedeem(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Paypal Redeem", parent);
  auto* popup = root->AddComponent<PopupPaypalRedeem>();
  GameObject* card = PopupArt::Frame(root, popup, {900, 1060}, "REDEEM").card;
  PopupArt::Prize(card, {0, 300}, 170);
  popup->paypalTxt = Ink(card, "Amount", "$0", 120, {0, 130}, {700, 152});
  popup->btn = PopupArt::OrderFoot(card, popup, "Your PayPal email address", -90, "Redeem", "REDEEM", -300);
  return root;
}

// CongratsCard supplies the card here instead of Frame, and CountdownFoot adds the part under the
// "PROCESSING TIME" caption. The message is fixed text, so only the amount label is stored in this
// function.
GameObject* BuildCongratulation(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Congratulation Paypal", parent);
  auto* popup = root->AddComponent<PopupCongratulationPaypal>();
  GameObject* card = PopupArt::CongratsCard(root, popup, 310, 190);
  popup->paypalTxt = Ink(card, "Amount", "$0", 130, {0, 130}, {700, 164});
  auto* line = Ink(card, "Message", "Your cash-out is on its way to PayPal!", 40, {0, 20}, {820, 60});
  line->bold = false;
  Ink(card, "Process Caption", "PROCESSING TIME", 38, {0, -70}, {700, 50})->color = c::kDusk;
  PopupArt::CountdownFoot(card, popup, -155);
  return root;
}

GameObject* BuildBalance(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Paypal Balance", parent);
  auto* popup = root->AddComponent<PopupPaypalBalance>();
  GameObject* card = PopupArt::Frame(root, popup, {860, 860}, "BALANCE").card;
  // Makes one line of the table and returns its amount label for the popup to keep. Lines are 130
  // high and placed 160 apart (170, 10, -150), which leaves gaps of 30.
  auto row = [card](const std::string& name, const std::string& caption, float y) {
    GameObject* line = ui::Node(card, name, ui::kCentre, {0, y}, {700, 130});
    ui::Fill(line, "Back", ui::Rounded(128, 128, 40, Color(0.42f, 0.3f, 0.75f, 0.12f)))->type = ImageType::Sliced;
    // The caption is anchored to the left edge and the amount to the right edge, each 40 inwards,
    // so the two columns line up across the rows.
    auto* label = ui::Label(line, "Caption", caption, 50, {0, 0.5f}, {40, 0}, {360, 110}, c::kInk);
    label->alignment = engine::TextAnchor::MiddleLeft;
    auto* value = ui::Label(line, "Value", "$0", 58, {1, 0.5f}, {-40, 0}, {300, 110}, c::kDusk);
    value->alignment = engine::TextAnchor::MiddleRight;
    // A long amount gets smaller instead of running into the caption.
    value->shrinkToFit = true;
    return value;
  };
  popup->cashTxt = row("Cash", "Cash", 170);
  popup->paypalTxt = row("Paypal", "PayPal", 10);
  popup->amazonTxt = row("Amazon", "Amazon", -150);
  PopupArt::CloseButton(card, "PopupPaypalBalance.OnClose", [popup] { popup->OnClose(); });
  return root;
}
}  // namespace

// Stores only the builder functions; no popup is created here. A template has to be registered
// before it can be created by name.
void CashOutPrefabs::Register() {
  engine::Prefabs::Register(PopupPaypal::TEMPLATE, BuildPaypal);
  engine::Prefabs::Register(PopupPaypalRedeem::TEMPLATE, BuildRedeem);
  engine::Prefabs::Register(PopupCongratulationPaypal::TEMPLATE, BuildCongratulation);
  engine::Prefabs::Register(PopupPaypalBalance::TEMPLATE, BuildBalance);
}
