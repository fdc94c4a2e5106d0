/*
 * Accepts a text only when the address parsed from it, joined again, equals it.
 */
#include "services/OSHelper.h"

#include "services/MailAddress.h"

bool OSHelper::IsValidEmail(const std::string& email) {
  auto parsed = MailAddress::Parse(email);
  return parsed && parsed->Address() == email;
}
