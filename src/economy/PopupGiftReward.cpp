#include "economy/PopupGiftReward.h"

#include <utility>

#include "economy/CurrencyHelper.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "puzzle/GameStatics.h"
#include "puzzle/ProgressBars.h"
#include "shell/PlayScene.h"

namespace {
// The popup layer, or else the first layer of the scene.
engine::GameObject* Layer() {
  if (engine::GameObject* layer = engine::GameObject::FindWithTag("Canvas Popup 1")) return layer;
  return engine::Canvas::First();
}

// A cash gift taken from a full bar empties it.
void EmptyFullGiftBar() {
  auto* play = PlayScene::Instance();
  ProgressBars* bar = play ? play->progressBar : nullptr;
  if (bar && bar->Percent() >= 99) bar->Percent(0);
}
}  // namespace

PopupGiftReward* PopupGiftReward::Current() { return instance_.get(); }

void PopupGiftReward::Show(RewardType type, float rewardValue) {
  PopupGiftReward* popup = Current();
  if (!popup) {
    engine::GameObject* object = engine::Prefabs::Instantiate(PATH, Layer());
    popup = object ? object->GetComponent<PopupGiftReward>() : nullptr;
    if (!popup) {
      engine::Log::Error("no template {}", PATH);
      return;
    }
    instance_ = popup->handleAs<PopupGiftReward>();
  }
  popup->Init(type, rewardValue);
  popup->gameObject()->SetActive(true);
  popup->gameObject()->SetAsLastSibling();
}

void PopupGiftReward::Init(RewardType type, float rewardValue) {
  _type = type;
  _rewardValue = rewardValue;
  if (!valueTxt) return;
  if (type == RewardType::Paypal) {
    valueTxt->text = "$" + CurrencyHelper::ConvertToThousandString(rewardValue);
    valueTxt->color = colorPaypal;
  } else {
    valueTxt->text = CurrencyHelper::ToGeneralString(rewardValue);
    valueTxt->color = colorGem;
  }
}

void PopupGiftReward::OnNoThanks() {
  if (GameStatics::IsAnimating) return;
  _onClose = [] { engine::Log::Info("NO thanks Called"); };
  if (_type == RewardType::Paypal) EmptyFullGiftBar();
  Disappear();
}

void PopupGiftReward::Disappear() {
  gameObject()->SetActive(false);
  if (auto onClose = std::exchange(_onClose, nullptr)) onClose();
}
