#pragma once
// What a cash-out cell and an exchange cell share: the offer's engine item and its "ad_times"
// condition, the three state views, the activation video bar and texts, and the processing
// countdown views. Each kind adds its own state logic and buttons.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "fx/FxTypes.h"
#include "persistence/OrderedIntMap.h"

namespace economy {

class RedeemCell : public engine::Component {
 public:
  int index = 0;  // the offer's index: the engine item it shows
  engine::GameObject* okGo = nullptr;
  engine::GameObject* videoGo = nullptr;
  engine::GameObject* congratulationGo = nullptr;
  std::vector<engine::Text*> paypalBalanceTxt;  // the offer's amount
  engine::Text* orderDeliveryTimeTxt = nullptr;
  engine::Text* watchVideoTxt = nullptr;
  engine::GameObject* processingGo = nullptr;
  engine::GameObject* orderDeveliveryTextGo = nullptr;
  engine::GameObject* progressImg = nullptr;  // the video bar
  float max_progress = 0;                     // the bar's width when every video is watched

  // Re-reads the offer's state; -1, or the index of the offer just redeemed.
  virtual void CheckLogic(int indexCongratulation) = 0;
  // The status as the driver reports it.
  virtual const char* StatusName() const = 0;

  void UpdateWatchVideoText();
  void UpdateProgressImage();
  void UpdateOrderDeliveryTimeText(const std::string& s);

  const fx::FxItem& item() const { return _fxItem; }
  int Required() const { return _fxCondition.value; }
  int Counted();

 protected:
  // The model's per-offer count of watched videos for this kind of offer.
  virtual persistence::OrderedIntMap& Watched() = 0;
  // The engine item for `index`; an empty one while the engine has no rule for the currency.
  void FetchItem();
  // The item's first "ad_times" condition, logged as the cash-out cell does.
  const fx::FxItemCondition* AdTimes() const;
  // Switches the three views: 0 OK, 1 WatchVideo, 2 Congratulation.
  void ShowView(int status);
  void SetAmountTexts(const std::string& text);
  // Shows a rewarded video; when it was watched to the end, counts it and re-reads the state
  // once the last one is in. Nothing when every video is counted already.
  void WatchVideo();
  void ProcessingViews(bool on);

  fx::FxItem _fxItem;
  fx::FxItemCondition _fxCondition;
};

}  // namespace economy
