/*
 * Reads the live SDK, popup stack and alert queue on each call and keeps nothing; a publisher SDK
 * other than the local one counts as showing no advert.
 */
#include "OnScreen.h"

#include "engine/platform/NativeAlert.h"
#include "services/LocalPublisherSdk.h"
#include "shell/Popups.h"

using shell::Popups;

namespace sim {

bool OnScreen::Advert() {
  auto* sdk = dynamic_cast<LocalPublisherSdk*>(&PublisherSdk::Instance());
  return sdk && sdk->AdvertOnScreen();
}

bool OnScreen::Popup(const std::string& className) {
  for (Popups* p : Popups::StackedPopups())
    if (p->IsShown() && p->ClassName() == className) return true;
  return false;
}

bool OnScreen::Alert() { return !engine::NativeAlert::Queue().empty(); }

}  // namespace sim
