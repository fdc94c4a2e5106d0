/*
 * Stores operators' password hashes, decides logins and keeps sessions, all in rows reached
 * through ReviewDatabase::Use. Login reads the hash and the lock, verifies the password outside
 * Use, then enters Use again to write either the failure count or the new session. Session and
 * Logout find their row by hashing the token they are given, since the table holds no plain token.
 * Times are passed in as nowMs, so callers must use one millisecond clock throughout.
 */
#include "server/OperatorAccounts.h"

#include "server/SecureRandom.h"
#include "server/Signature.h"

#include <sodium.h>

#include <algorithm>

namespace rules {

namespace {

// Checked against when a name is unknown, so that its answer takes as long as a known one's.
const std::string& DecoyHash() {
  // Made once, on the first unknown name, with the same cost limits as Set, so that verifying
  // against it takes the same work.
  static const std::string hash = [] {
    char out[crypto_pwhash_STRBYTES] = {};
    const std::string decoy = SecureRandom::Hex(16).value_or("decoy-password");
    crypto_pwhash_str(out, decoy.data(), decoy.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE);
    return std::string(out);
  }();
  return hash;
}

}  // namespace

OperatorAccounts::OperatorAccounts(std::shared_ptr<ReviewDatabase> database) : database(std::move(database)) {
  // sodium_init returns 1 when the library is already running, so only a negative result is a
  // failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

bool OperatorAccounts::IsUsableName(const std::string& name) {
  // The length is in bytes. The unsigned char parameter matters: isalnum is undefined for a
  // negative char.
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_' || c == '-';
  });
}

bool OperatorAccounts::Set(const std::string& name, const std::string& password, int64_t nowMs, std::string& error) {
  if (!IsUsableName(name)) {
    error = "an operator name is 1 to 64 letters, digits, '.', '_' or '-'";
    return false;
  }
  if (password.size() < MIN_PASSWORD) {
    error = "the password needs at least " + std::to_string(MIN_PASSWORD) + " characters";
    return false;
  }
  // Hashed before Use, so that this slow work does not hold the connection while others wait for
  // it. The resulting text carries its own salt and limits, which is why the table has no columns
  // for them.
  char hash[crypto_pwhash_STRBYTES] = {};
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    error = "not enough memory to hash the password";
    return false;
  }
  return database->Use([&](SqlConnection& db) {
    try {
      SqlTransaction transaction(db, database->BeginWrite());
      // Delete and insert serve a new name and an existing one alike; an existing operator's
      // created_ms becomes the time of this change.
      db.Run("DELETE FROM operators WHERE name = $1", {name});
      db.Run("INSERT INTO operators (name, password_hash, created_ms) VALUES ($1, $2, $3)", {name, std::string(hash), nowMs});
      db.Run("DELETE FROM sessions WHERE operator = $1", {name});  // a new password ends the old sessions
      transaction.Commit();
      return true;
    } catch (const SqlError& e) {
      error = e.what();
      return false;
    }
  });
}

OperatorAccounts::LoginResult OperatorAccounts::Login(const std::string& name, const std::string& password, int64_t nowMs,
                                                      OperatorSession& session) {
  try {
    // The lock is read first: a locked name is refused without its password even being checked.
    const auto [hash, lockedUntil] = database->Use([&](SqlConnection& db) {
      const SqlResult found = db.Run("SELECT password_hash FROM operators WHERE name = $1", {name});
      const SqlResult failures = db.Run("SELECT locked_until_ms FROM login_failures WHERE name = $1", {name});
      return std::pair{found.rows.empty() ? std::optional<std::string>() : found.rows[0][0],
                       failures.rows.empty() ? int64_t{0} : SqlInteger(failures.rows[0][0])};
    });
    // A name without a failure row reads as 0 and passes. A lock ends at its exact time: one until
    // 1000 no longer holds at 1000.
    if (lockedUntil > nowMs) return LoginResult::Locked;
    const std::string& against = hash ? *hash : DecoyHash();
    // The verification comes first so that it runs for unknown names too. The test of `hash` must
    // stay, or the decoy's own password would log in an unknown name.
    const bool right = crypto_pwhash_str_verify(against.c_str(), password.data(), password.size()) == 0 && hash;
    if (!right) {
      database->Use([&](SqlConnection& db) {
        SqlTransaction transaction(db, database->BeginWrite());
        // Read again inside the write transaction, because another login may have counted a
        // failure since the first read.
        const SqlResult row = db.Run("SELECT failures, locked_until_ms FROM login_failures WHERE name = $1", {name});
        // Failures before a lock that has run out start the count again.
        int64_t failures = row.rows.empty() || SqlInteger(row.rows[0][1]) != 0 ? 0 : SqlInteger(row.rows[0][0]);
        ++failures;
        // Failures one to four store 0, which means no lock; the fifth stores nowMs + 900000.
        const int64_t until = failures >= MAX_FAILURES ? nowMs + LOCK_MS : 0;
        db.Run("DELETE FROM login_failures WHERE name = $1", {name});
        db.Run("INSERT INTO login_failures (name, failures, locked_until_ms) VALUES ($1, $2, $3)", {name, failures, until});
        transaction.Commit();
      });
      return LoginResult::Wrong;
    }
    // Both are drawn before anything is written, so a failing generator leaves the sessions and
    // the failure count as they were.
    const auto token = SecureRandom::Hex(32);
    const auto csrf = SecureRandom::Hex(32);
    if (!token || !csrf) return LoginResult::Failed;
    // Filled before the row is written, so the caller may use `session` only when the result is
    // Ok.
    session = {*token, name, *csrf, nowMs + SESSION_MS};
    database->Use([&](SqlConnection& db) {
      SqlTransaction transaction(db, database->BeginWrite());
      db.Run("DELETE FROM login_failures WHERE name = $1", {name});
      // Sweeps the expired sessions of all operators, not just this one's; `<=` agrees with the
      // test in Session.
      db.Run("DELETE FROM sessions WHERE expires_ms <= $1", {nowMs});
      db.Run("INSERT INTO sessions (token_hash, operator, csrf, expires_ms) VALUES ($1, $2, $3, $4)",
             {Signature::Sha256Hex(*token), name, *csrf, session.expiresMs});
      transaction.Commit();
    });
    return LoginResult::Ok;
  } catch (const SqlError&) {
    return LoginResult::Failed;
  }
}

// A database error reads as no session, so the caller treats the visitor as logged out.
std::optional<OperatorSession> OperatorAccounts::Session(const std::string& token, int64_t nowMs) {
  if (token.empty()) return std::nullopt;
  try {
    return database->Use([&](SqlConnection& db) -> std::optional<OperatorSession> {
      const SqlResult found = db.Run("SELECT operator, csrf, expires_ms FROM sessions WHERE token_hash = $1",
                                     {Signature::Sha256Hex(token)});
      if (found.rows.empty() || SqlInteger(found.rows[0][2]) <= nowMs) return std::nullopt;
      // The token is left empty because the caller already has it and the table keeps only its
      // hash.
      return OperatorSession{"", found.rows[0][0].value_or(""), found.rows[0][1].value_or(""), SqlInteger(found.rows[0][2])};
    });
  } catch (const SqlError&) {
    return std::nullopt;
  }
}

void OperatorAccounts::Logout(const std::string& token) {
  try {
    database->Use([&](SqlConnection& db) { db.Run("DELETE FROM sessions WHERE token_hash = $1", {Signature::Sha256Hex(token)}); });
  } catch (const SqlError&) {
    // The session stays until it expires; the cookie is cleared all the same.
  }
}

}  // namespace rules
