#pragma once
// The invite codes of the desktop's publisher SDK. A player's own code is made once and kept in
// the preferences; a player may use one other code. A desktop has nobody else playing on it, so
// the invitee list is empty. Every operation needs a connection, as the real service does.
#include <string>
#include <variant>
#include <vector>

#include "services/PublisherSdk.h"

class LocalInviteCodes {
 public:
  static constexpr const char* CODE_KEY = "LOCAL_SDK_invite_code";
  static constexpr const char* USED_KEY = "LOCAL_SDK_used_invite";
  static constexpr int CODE_LENGTH = 6;  // of the codes this installation hands out
  static constexpr size_t MIN_UPLOAD_LENGTH = 6;  // of a code a player types in
  static constexpr size_t MAX_UPLOAD_LENGTH = 12;
  // Client codes of the error records.
  static constexpr int ERROR_NO_CONNECTION = 1001;
  static constexpr int ERROR_INVALID_CODE = 1002;
  static constexpr int ERROR_OWN_CODE = 1003;
  static constexpr int ERROR_ALREADY_USED = 1004;

  template <class T>
  using Result = std::variant<T, PublisherError>;

  Result<std::string> Create();
  Result<std::vector<std::string>> Invitees();
  // Answers the game account id the code belongs to.
  Result<std::string> Upload(const std::string& code);

 private:
  static PublisherError Error(int clientCode, std::string message);
};
