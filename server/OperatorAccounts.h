#pragma once
// The console's operators: names with salted slow password hashes (libsodium's crypto_pwhash),
// logins that lock a name for 15 minutes after five failures in a row, and sessions: a random
// 256-bit token for the cookie (only its SHA-256 is kept) with a CSRF token of its own, good
// for 8 hours or until logout. Everything lives in the store's database, so the consoles of
// several server processes on one PostgreSQL share operators, sessions and lockouts.
#include "server/ReviewDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rules {

struct OperatorSession {
  std::string token;  // for the cookie; given only at login
  std::string operatorName;
  std::string csrf;
  int64_t expiresMs = 0;
};

class OperatorAccounts {
 public:
  static constexpr int MAX_FAILURES = 5;
  static constexpr int64_t LOCK_MS = 15LL * 60 * 1000;
  static constexpr int64_t SESSION_MS = 8LL * 60 * 60 * 1000;
  static constexpr size_t MIN_PASSWORD = 10;

  explicit OperatorAccounts(std::shared_ptr<ReviewDatabase> database);

  static bool IsUsableName(const std::string& name);  // 1 to 64 letters, digits, '.', '_', '-'
  // Adds the operator or sets a new password for it. False with `error` for an unusable name,
  // a password shorter than MIN_PASSWORD or a failed write.
  bool Set(const std::string& name, const std::string& password, int64_t nowMs, std::string& error);

  enum class LoginResult { Ok, Wrong, Locked, Failed };
  // A new session for the right password of a name that is not locked. A wrong password (or an
  // unknown name, which is answered alike) counts towards the lock.
  LoginResult Login(const std::string& name, const std::string& password, int64_t nowMs, OperatorSession& session);
  // The live session of a cookie's token; nothing for an unknown, ended or expired one.
  std::optional<OperatorSession> Session(const std::string& token, int64_t nowMs);
  void Logout(const std::string& token);

 private:
  std::shared_ptr<ReviewDatabase> database;
};

}  // namespace rules
