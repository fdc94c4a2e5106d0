#include "app/scenes/RewardPrefabs.h"

#include "app/art/PopupArt.h"
#include "app/art/RewardArt.h"
#include "app/scenes/RiseAndFade.h"
#include "app/art/UiKit.h"
#include "economy/PopupGiftReward.h"
#include "engine/core/SceneManager.h"
#include "fx/FxPlayText.h"

using engine::Color;
using engine::GameObject;

namespace {
GameObject* BuildPlayText(GameObject* parent) {
  auto* label = ui::Label(parent, "Fx Play Text", "", 96, ui::kCentre, {0, 0}, {520, 140});
  label->outlineColor = Color(0.16f, 0.06f, 0.3f, 0.85f);
  label->outlineWidth = 7;
  label->wordWrap = false;
  GameObject* root = label->gameObject();
  auto* fx = root->AddComponent<FxPlayText>();
  fx->text = label;
  root->AddComponent<RiseAndFade>()->onDone = [h = fx->handleAs<FxPlayText>()] {
    if (h) h->OnDone();
  };
  return root;
}

GameObject* BuildGiftReward(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Gift Reward", parent);
  auto* popup = root->AddComponent<PopupGiftReward>();
  GameObject* card = PopupArt::Frame(root, popup, {880, 1000}, "FREE GIFT").card;
  ui::Picture(card, "Glow", ui::Glow(256, Color(1, 0.86f, 0.3f, 0.9f)), ui::kCentre, {0, 190}, {460, 460});
  ui::Picture(card, "Gift", RewardArt::Gift(), ui::kCentre, {0, 190}, {280, 280});
  PopupArt::Ink(card, "Caption", "You found", 54, {0, 10}, {700, 70})->bold = false;
  popup->valueTxt = PopupArt::Ink(card, "Value", "$0", 130, {0, -100}, {760, 160});
  popup->valueTxt->outlineColor = Color(1, 1, 1, 0.9f);
  popup->valueTxt->outlineWidth = 6;
  PopupArt::BigButton(card, "No Thanks", "NO THANKS", "PopupGiftReward.OnNoThanks", [popup] { popup->OnNoThanks(); },
                      {0, -320}, {520, 140}, PopupArt::kBlueTop, PopupArt::kBlueBottom);
  return root;
}
}  // namespace

void RewardPrefabs::Register() {
  engine::Prefabs::Register(FxPlayText::PATH, BuildPlayText);
  engine::Prefabs::Register(PopupGiftReward::TEMPLATE, BuildGiftReward);
}
