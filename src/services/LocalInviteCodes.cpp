/*
 * Keeps two preference entries, this installation's own code and the one it has used, and answers
 * each operation at once with either a value or an error record. Create fixes the own code that
 * Upload later compares against, and a successful Upload stores the used code, which blocks
 * further ones. The connection is checked before anything is read or written.
 */
#include "services/LocalInviteCodes.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"

namespace {
// No 0/O or 1/I: a code is read aloud and typed by hand.
constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// " ab c234" becomes "ABC234", so spacing and case don't matter. The unsigned char keeps bytes
// above 127 within the range isspace and toupper accept.
std::string Normalised(const std::string& code) {
  std::string out;
  for (unsigned char c : code)
    if (!std::isspace(c)) out += static_cast<char>(std::toupper(c));
  return out;
}
}  // namespace

PublisherError LocalInviteCodes::Error(int clientCode, std::string message) {
  PublisherError e;
  e.domain = "invite";
  e.domainCode = clientCode;
  e.domainMessage = message;
  e.clientCode = clientCode;
  e.clientMessage = std::move(message);
  return e;
}

LocalInviteCodes::Result<std::string> LocalInviteCodes::Create() {
  if (!engine::Network::IsReachable()) return Error(ERROR_NO_CONNECTION, "No internet connection");
  std::string code = engine::Prefs::GetString(CODE_KEY);
  if (code.empty()) {
    for (int i = 0; i < CODE_LENGTH; ++i)
      code += kAlphabet[engine::Random::Range(0, static_cast<int>(kAlphabet.size()))];
    engine::Prefs::SetString(CODE_KEY, code);
    engine::Prefs::Save();
  }
  return code;
}

LocalInviteCodes::Result<std::vector<std::string>> LocalInviteCodes::Invitees() {
  if (!engine::Network::IsReachable()) return Error(ERROR_NO_CONNECTION, "No internet connection");
  return std::vector<std::string>{};
}

LocalInviteCodes::Result<std::string> LocalInviteCodes::Upload(const std::string& typed) {
  if (!engine::Network::IsReachable()) return Error(ERROR_NO_CONNECTION, "No internet connection");
  const std::string code = Normalised(typed);
  // Other players' codes come from other installations: any 6 to 12 letters and digits.
  const bool wellFormed = code.size() >= MIN_UPLOAD_LENGTH && code.size() <= MAX_UPLOAD_LENGTH &&
                          std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c); });
  if (!wellFormed) return Error(ERROR_INVALID_CODE, "Invalid invite code");
  if (code == engine::Prefs::GetString(CODE_KEY)) return Error(ERROR_OWN_CODE, "You cannot use your own invite code");
  // Tested last, so a malformed or own code gets its own error even after a code was used.
  if (engine::Prefs::HasKey(USED_KEY)) return Error(ERROR_ALREADY_USED, "An invite code was already used");
  // Written after every check has passed: a refused code doesn't use up the single chance.
  engine::Prefs::SetString(USED_KEY, code);
  engine::Prefs::Save();
  return "GA-" + code;  // the account of the player who handed out the code
}
