#include "server/OperatorAccounts.h"

#include "server/SecureRandom.h"
#include "server/Signature.h"

#include <openssl/crypto.h>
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

// Where the key that signs device cookies is kept in console_secrets, and a cookie's parts.
constexpr const char* DEVICE_SECRET = "device cookies";
constexpr size_t NONCE_HEX = 32;
constexpr size_t MAC_HEX = 64;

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

std::string OperatorAccounts::DeviceCookieName(const std::string& name) { return "pipmerge_device_" + name; }

const std::string& OperatorAccounts::DeviceSecret(SqlConnection& db) {
  for (int tries = 0; deviceSecret.empty() && tries < 2; ++tries) {
    const SqlResult kept = db.Run("SELECT secret FROM console_secrets WHERE name = $1", {std::string(DEVICE_SECRET)});
    if (!kept.rows.empty()) {
      deviceSecret = kept.rows[0][0].value_or("");
      break;
    }
    const auto made = SecureRandom::Hex(32);
    if (!made) throw SqlError("the secure random source failed");
    // Two processes may make one at the same moment: the first stored is the one both read back.
    db.Run("INSERT INTO console_secrets (name, secret) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
           {std::string(DEVICE_SECRET), *made});
  }
  if (deviceSecret.empty()) throw SqlError("no device cookie key in the store");
  return deviceSecret;
}

std::string OperatorAccounts::DeviceMac(SqlConnection& db, const std::string& name, const std::string& nonce) {
  return Signature::HmacSha256Hex(name + "\n" + nonce, DeviceSecret(db));
}

std::string OperatorAccounts::DeviceOf(SqlConnection& db, const std::string& name, const std::string& cookie) {
  if (cookie.size() != NONCE_HEX + 1 + MAC_HEX || cookie[NONCE_HEX] != '.') return "";
  const std::string nonce = cookie.substr(0, NONCE_HEX);
  const std::string mac = DeviceMac(db, name, nonce);
  return CRYPTO_memcmp(mac.data(), cookie.data() + NONCE_HEX + 1, MAC_HEX) == 0 ? nonce : "";
}

bool OperatorAccounts::Claim(SqlConnection& db, const std::string& name, const std::string& device, int64_t nowMs,
                             int64_t& attempt) {
  const bool postgres = database->Kind() == SqlConnection::Dialect::Postgres;
  SqlTransaction transaction(db, database->BeginWrite());
  // SQLite's write lock already puts every claim in a line; on PostgreSQL the claims of one name
  // wait for each other on a lock of its own, whichever process they come from.
  if (postgres) db.Run("SELECT pg_advisory_xact_lock(7315002, hashtext($1))", {name});
  // Attempts older than two lock windows can lock nothing any more. One process at a time
  // clears them, so that two never wait on each other's rows.
  const bool clears = !postgres || db.Run("SELECT pg_try_advisory_xact_lock(7315003)").rows.at(0).at(0) == "t";
  if (clears) db.Run("DELETE FROM login_attempts WHERE at_ms <= $1", {nowMs - 2 * LOCK_MS});
  const SqlResult recent = db.Run(
      "SELECT at_ms FROM login_attempts WHERE name = $1 AND device = $2 ORDER BY at_ms DESC LIMIT $3",
      {name, device, int64_t{MAX_FAILURES}});
  // Five attempts within a window lock the key for a window from the last of them.
  const bool locked = recent.rows.size() == static_cast<size_t>(MAX_FAILURES) &&
                      SqlInteger(recent.rows.front()[0]) - SqlInteger(recent.rows.back()[0]) < LOCK_MS &&
                      nowMs < SqlInteger(recent.rows.front()[0]) + LOCK_MS;
  attempt = 0;
  if (!locked) {
    attempt = SqlInteger(db.Run("INSERT INTO login_attempts (name, device, at_ms) VALUES ($1, $2, $3) RETURNING id",
                                {name, device, nowMs}).rows.at(0).at(0));
  }
  transaction.Commit();
  return !locked;
}

OperatorAccounts::LoginResult OperatorAccounts::Login(const std::string& name, const std::string& password, int64_t nowMs,
                                                      OperatorSession& session, const std::string& device) {
  if (!IsUsableName(name)) return LoginResult::Wrong;  // no operator can have it: nothing to count or check
  try {
    // The attempt is counted before the password is checked; a locked key's password never is.
    bool locked = false;
    int64_t attempt = 0;
    std::string counted;  // the device part of the attempt's key
    std::optional<std::string> hash;
    database->Use([&](SqlConnection& db) {
      counted = DeviceOf(db, name, device);
      locked = !Claim(db, name, counted, nowMs, attempt);
      if (locked) return;
      const SqlResult found = db.Run("SELECT password_hash FROM operators WHERE name = $1", {name});
      if (!found.rows.empty()) hash = found.rows[0][0];
    });
    if (locked) return LoginResult::Locked;
    const std::string& against = hash ? *hash : DecoyHash();
    const bool right = crypto_pwhash_str_verify(against.c_str(), password.data(), password.size()) == 0 && hash;
    if (!right) return LoginResult::Wrong;  // the attempt stays counted
    const auto token = SecureRandom::Hex(32);
    const auto csrf = SecureRandom::Hex(32);
    const auto nonce = SecureRandom::Hex(NONCE_HEX / 2);
    if (!token || !csrf || !nonce) return LoginResult::Failed;
    session = {*token, name, *csrf, nowMs + SESSION_MS, ""};
    database->Use([&](SqlConnection& db) {
      session.device = *nonce + "." + DeviceMac(db, name, *nonce);
      SqlTransaction transaction(db, database->BeginWrite());
      // A right password is no failure; the failures before it still count.
      db.Run("DELETE FROM login_attempts WHERE id = $1", {attempt});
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

bool OperatorAccounts::Unlock(const std::string& name, std::string& error) {
  try {
    return database->Use([&](SqlConnection& db) {
      if (db.Run("SELECT 1 FROM operators WHERE name = $1", {name}).rows.empty()) {
        error = "there is no operator " + name;
        return false;
      }
      db.Run("DELETE FROM login_attempts WHERE name = $1", {name});
      return true;
    });
  } catch (const SqlError& e) {
    error = e.what();
    return false;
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
