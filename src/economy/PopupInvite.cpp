/*
 * Fills the invite popup and carries out its copy, submit and share actions. Copying and
 * submitting both read the field through Code(), which gives the blank-code warning itself, so a
 * caller simply returns when it gets nothing. Copying ends at the clipboard, while a submitted
 * code goes to the ad manager and its result is told later by one of two callbacks.
 */
#include "economy/PopupInvite.h"

#include "economy/CurrencyHelper.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/Share.h"
#include "persistence/DataGameSave.h"
#include "services/EnumUtils.h"
#include "shell/AdManager.h"
#include "shell/GameStatics.h"

using persistence::DataGameSave;
using shell::AdManager;
using shell::GameStatics;

namespace economy {

void PopupInvite::Show() { Open(); }

void PopupInvite::Init() {
  if (paypalTxt && DataGameSave::data)
    paypalTxt->text = "$" + CurrencyHelper::ConvertToThousandString(CurrencyHelper::Dollars(DataGameSave::data->Paypal()));
  if (promoCodeInput) promoCodeInput->SetText("");
}

std::optional<std::string> PopupInvite::Code() {
  std::string code = promoCodeInput ? promoCodeInput->text() : "";
  if (!code.empty()) return code;
  engine::NativeAlert::Show("Warning", "Promo Code cannot be blank");
  return std::nullopt;
}

void PopupInvite::OnCopy() {
  // Tested before the field is read, so a press dropped here raises no blank-code warning either.
  if (GameStatics::Busy()) return;
  auto code = Code();
  if (!code) return;
  EnumUtils::CopyToClipboard(*code);
  engine::NativeAlert::Show("Success", "Promo Code copy to clipboard!");
}

void PopupInvite::OnInvite() {
  if (GameStatics::Busy()) return;
  auto code = Code();
  if (!code) return;
  AdManager* ads = AdManager::Instance();
  if (!ads) {
    engine::Log::Error("no ad manager: the invite code cannot be submitted");
    return;
  }
  // Neither callback captures the popup, so an answer that arrives after it is gone touches none
  // of its members.
  ads->Invite_Upload(
      *code, [](const std::string&) { engine::NativeAlert::Show("Success", "Invite success!"); },
      [](const PublisherError& error) {
        // A message from the SDK gets a full stop added, so "Code expired" shows as "Code
        // expired."; an empty one gives way to the fixed text.
        engine::NativeAlert::Show("Invite Failed", error.clientMessage.empty()
                                                       ? "Cannot submit the promo code right now, please try later!"
                                                       : error.clientMessage + ".");
      });
}

void PopupInvite::share() { engine::Share::Text(subject, message, "Share your app"); }

}  // namespace economy
