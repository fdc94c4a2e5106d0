#pragma once
// The console's operators: names with salted slow password hashes (libsodium's crypto_pwhash),
// logins limited per name, and sessions: a random 256-bit token for the cookie (only its SHA-256
// is kept) with a CSRF token of its own, good for 8 hours or until logout. Everything lives in
// the store's database, so the consoles of several server processes on one PostgreSQL share
// operators, sessions and locks.
//
// A login claims its attempt in the store before the password is checked, in one transaction
// that processes serialise per name: five failures within 15 minutes lock the name for 15
// minutes from the fifth, and no burst of requests, however parallel, gets a sixth password
// checked. Each successful login also gives the browser a signed device cookie for that name;
// with it, the browser's logins are counted on their own (five failures lock only that cookie),
// so guesses from elsewhere cannot lock a real operator out of the browser they use.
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
  std::string device;  // the browser's new device cookie for this name; given only at login
};

class OperatorAccounts {
 public:
  static constexpr int MAX_FAILURES = 5;
  static constexpr int64_t LOCK_MS = 15LL * 60 * 1000;
  static constexpr int64_t SESSION_MS = 8LL * 60 * 60 * 1000;
  static constexpr size_t MIN_PASSWORD = 10;
  static constexpr int64_t DEVICE_MS = 365LL * 24 * 60 * 60 * 1000;  // how long a browser keeps its device cookie

  explicit OperatorAccounts(std::shared_ptr<ReviewDatabase> database);

  static bool IsUsableName(const std::string& name);  // 1 to 64 letters, digits, '.', '_', '-'
  // Adds the operator or sets a new password for it. False with `error` for an unusable name,
  // a password shorter than MIN_PASSWORD or a failed write.
  bool Set(const std::string& name, const std::string& password, int64_t nowMs, std::string& error);

  // The cookie that holds a browser's device cookie for `name` (a usable name).
  static std::string DeviceCookieName(const std::string& name);

  enum class LoginResult { Ok, Wrong, Locked, Failed };
  // A new session for the right password of a name that is not locked. A wrong password (or an
  // unknown name, which is answered alike) counts towards the lock; an unusable name is Wrong
  // without the store being asked. `device` is the device cookie the browser sent for this name
  // ("" for none): a genuine one is counted and locked on its own instead of the name.
  LoginResult Login(const std::string& name, const std::string& password, int64_t nowMs, OperatorSession& session,
                    const std::string& device = "");
  // Lifts every lock on `name` (its own and its device cookies'). False with `error` when there
  // is no such operator or the store failed.
  bool Unlock(const std::string& name, std::string& error);
  // The live session of a cookie's token; nothing for an unknown, ended or expired one.
  std::optional<OperatorSession> Session(const std::string& token, int64_t nowMs);
  void Logout(const std::string& token);

 private:
  // The key that signs device cookies, made by the first process that needs it. Called only
  // inside database->Use, whose lock also guards the copy kept here.
  const std::string& DeviceSecret(SqlConnection& db);
  std::string DeviceMac(SqlConnection& db, const std::string& name, const std::string& nonce);
  // The device part of the attempt's key: the cookie's nonce when its signature holds, else "".
  std::string DeviceOf(SqlConnection& db, const std::string& name, const std::string& cookie);
  // Counts an attempt for (name, device), its row's id in `attempt`, unless the key is locked;
  // false when it is.
  bool Claim(SqlConnection& db, const std::string& name, const std::string& device, int64_t nowMs, int64_t& attempt);

  std::shared_ptr<ReviewDatabase> database;
  std::string deviceSecret;
};

}  // namespace rules
