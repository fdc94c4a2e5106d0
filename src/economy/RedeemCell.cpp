/*
 * Holds what the cash-out and exchange cells share: fetching the engine item, drawing the views
 * and counting activation videos. WatchVideo asks for a video, and its callback raises the saved
 * count, redraws bar and text, and calls the subclass's CheckLogic once enough are in. Required()
 * reads _fxCondition, which the subclass has to copy from AdTimes() after FetchItem().
 */
#include "economy/RedeemCell.h"

#include "economy/GameConstants.h"
#include "engine/core/Log.h"
#include "fx/Cashbacks.h"
#include "shell/AdManager.h"

using shell::AdManager;
using shell::Singleton;
using fx::Cashbacks;
using fx::FxItem;
using fx::FxItemCondition;

namespace economy {

int RedeemCell::Counted() { return Watched()[index]; }

void RedeemCell::FetchItem() {
  Cashbacks* bridge = Singleton<Cashbacks>::Instance();
  _fxItem = bridge ? bridge->GetItem(index) : FxItem{};
}

// The pointer leads into _fxItem, so it must not be kept across the next FetchItem(), which
// replaces the item; copy the condition instead.
const FxItemCondition* RedeemCell::AdTimes() const {
  for (const FxItemCondition& condition : _fxItem.conditions) {
    if (condition.name != GameConstants::fx_ad_string) continue;
    engine::Log::Info("Condition: {}", condition.name);
    return &condition;
  }
  return nullptr;
}

// The numbers match the values of both enums in RedeemStatus.h; renumbering those means changing
// this too.
void RedeemCell::ShowView(int status) {
  if (okGo) okGo->SetActive(status == 0);
  if (videoGo) videoGo->SetActive(status == 1);
  if (congratulationGo) congratulationGo->SetActive(status == 2);
}

void RedeemCell::SetAmountTexts(const std::string& text) {
  for (engine::Text* label : paypalBalanceTxt)
    if (label) label->text = text;
}

void RedeemCell::UpdateWatchVideoText() {
  if (!watchVideoTxt) return;
  watchVideoTxt->text =
      "You must watch <color=#EE01FA>" + std::to_string(Required() - Counted()) + "</color> videos to activate order";
}

void RedeemCell::UpdateProgressImage() {
  // Also keeps the division below from dividing by zero.
  if (!progressImg || Required() <= 0) return;
  // With max_progress 300, 2 of 5 videos give a width of 120; the height stays as it is.
  const float width = max_progress * static_cast<float>(Counted()) / static_cast<float>(Required());
  progressImg->transform().SetSize({width, progressImg->transform().size().y});
}

void RedeemCell::ProcessingViews(bool on) {
  if (orderDeveliveryTextGo) orderDeveliveryTextGo->SetActive(on);
  if (processingGo) processingGo->SetActive(on);
}

void RedeemCell::UpdateOrderDeliveryTimeText(const std::string& s) {
  ProcessingViews(true);
  if (orderDeliveryTimeTxt) orderDeliveryTimeTxt->text = s;
}

void RedeemCell::WatchVideo() {
  if (Counted() >= Required()) return;
  AdManager* ads = AdManager::Instance();
  if (!ads) {
    engine::Log::Error("no ad manager: no activation video can be shown");
    return;
  }
  ads->ShowVideo([self = handleAs<RedeemCell>()] {
    if (!self) return;
    // A reference into the save model's map, so the increment changes the saved count and not a
    // copy.
    int& counted = self->Watched()[self->index];
    ++counted;
    self->UpdateProgressImage();
    self->UpdateWatchVideoText();
    // -1 matters: with another value PopupPaypalCell skips the comparison that finishes the offer.
    if (counted >= self->Required()) self->CheckLogic(-1);
  });
}

}  // namespace economy
