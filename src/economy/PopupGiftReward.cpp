#include "economy/PopupGiftReward.h"

#include <algorithm>
#include <cmath>

#include "economy/CurrencyHelper.h"
#include "engine/core/Log.h"
#include "shell/GameStatics.h"
#include "puzzle/ProgressBars.h"
#include "shell/PlayScene.h"

namespace {
// A cash gift taken from a full bar empties it.
void EmptyFullGiftBar() {
  auto* play = PlayScene::Instance();
  ProgressBars* bar = play ? play->progressBar : nullptr;
  if (bar && bar->Percent() >= 99) bar->Percent(0);
}
}  // namespace

void PopupGiftReward::Show(RewardType type, float rewardValue) {
  // A second gift of a merge chain can come while the first is still offered: the open popup
  // offers both together, rather than forgetting the first and stacking itself twice.
  PopupGiftReward* open = _Instance.get();
  const auto stacked = StackedPopups();
  if (open && open->_type == type && std::find(stacked.begin(), stacked.end(), open) != stacked.end()) {
    open->Init(type, std::round((open->_rewardValue + rewardValue) * 100.f) / 100.f);
    return;
  }
  Open(type, rewardValue);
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
  const bool cash = _type == RewardType::Paypal;
  _onClose = [cash] {
    engine::Log::Info("NO thanks Called");
    if (cash) EmptyFullGiftBar();
  };
  Disappear();
}
