#include "server/Migrations.h"

#include <array>
#include <string_view>
#include <utility>

namespace rules {

namespace {

// A step is written once; its words that differ between the two dialects are spelled as
// {serial} (a row number key), {bigint}, {bytes} and {adopt} (IF NOT EXISTS where SQLite files
// older than the versions may already hold the table), and each dialect adds its own tail.
struct Step {
  int version;
  const char* common;
  const char* sqliteTail;
  const char* postgresTail;
};

// Never edit a step once it has shipped: add one.
constexpr std::array<Step, 4> STEPS{{
    // The reviews as the first server kept them.
    {1,
     "CREATE TABLE {adopt}reviews ("
     " id {serial},"
     " review_id TEXT NOT NULL UNIQUE,"
     " received_ms {bigint} NOT NULL,"
     " game_id TEXT NOT NULL, pn TEXT NOT NULL, puid TEXT NOT NULL, idfa TEXT NOT NULL,"
     " currency TEXT NOT NULL, system TEXT NOT NULL,"
     " amount {bigint} NOT NULL, paypal_account TEXT NOT NULL, email TEXT NOT NULL,"
     " item_name TEXT NOT NULL, item_value {bigint} NOT NULL,"
     " config_version TEXT NOT NULL, body {bytes} NOT NULL)",
     "", ""},
    // Replay protection, review states with their append-only audit, the indexes the console
    // filters by, and the operators with their sessions and login failures.
    {2,
     "ALTER TABLE reviews ADD COLUMN replay_key TEXT;"
     "ALTER TABLE reviews ADD COLUMN replays INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE reviews ADD COLUMN received_day TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE reviews ADD COLUMN state TEXT NOT NULL DEFAULT 'pending';"
     "ALTER TABLE reviews ADD COLUMN payout_ref TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE reviews ADD COLUMN refusal_reason TEXT NOT NULL DEFAULT '';"
     "CREATE UNIQUE INDEX reviews_replay_key ON reviews (replay_key);"
     "CREATE INDEX reviews_state ON reviews (state, id);"
     "CREATE INDEX reviews_email ON reviews (email, id);"
     "CREATE INDEX reviews_puid ON reviews (puid, received_day, id);"
     "CREATE INDEX reviews_item ON reviews (item_name, id);"
     "CREATE INDEX reviews_day ON reviews (received_day, state);"
     "CREATE TABLE audit (id {serial}, review_id TEXT NOT NULL, at_ms {bigint} NOT NULL,"
     " operator TEXT NOT NULL, from_state TEXT NOT NULL, to_state TEXT NOT NULL, reason TEXT NOT NULL);"
     "CREATE INDEX audit_review ON audit (review_id, id);"
     "CREATE TABLE operators (name TEXT PRIMARY KEY, password_hash TEXT NOT NULL, created_ms {bigint} NOT NULL);"
     "CREATE TABLE login_failures (name TEXT PRIMARY KEY, failures INTEGER NOT NULL,"
     " locked_until_ms {bigint} NOT NULL);"
     "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, operator TEXT NOT NULL, csrf TEXT NOT NULL,"
     " expires_ms {bigint} NOT NULL);",
     "UPDATE reviews SET received_day = date(received_ms / 1000, 'unixepoch');"
     "CREATE TRIGGER audit_no_update BEFORE UPDATE ON audit BEGIN SELECT RAISE(ABORT, 'the audit is append-only'); END;"
     "CREATE TRIGGER audit_no_delete BEFORE DELETE ON audit BEGIN SELECT RAISE(ABORT, 'the audit is append-only'); END",
     "UPDATE reviews SET received_day = to_char(to_timestamp(received_ms / 1000) AT TIME ZONE 'UTC', 'YYYY-MM-DD');"
     "CREATE FUNCTION audit_append_only() RETURNS trigger LANGUAGE plpgsql AS"
     " $$ BEGIN RAISE EXCEPTION 'the audit is append-only'; END $$;"
     "CREATE TRIGGER audit_no_change BEFORE UPDATE OR DELETE ON audit"
     " FOR EACH ROW EXECUTE FUNCTION audit_append_only()"},
    // Logins counted one row an attempt, each claimed before its password is checked, for a
    // name alone or for one browser's device cookie of that name; and the key that signs those
    // cookies, one for every process on the store.
    {3,
     "DROP TABLE login_failures;"
     "CREATE TABLE login_attempts (id {serial}, name TEXT NOT NULL, device TEXT NOT NULL, at_ms {bigint} NOT NULL);"
     "CREATE INDEX login_attempts_key ON login_attempts (name, device, at_ms);"
     "CREATE INDEX login_attempts_age ON login_attempts (at_ms);"
     "CREATE TABLE console_secrets (name TEXT PRIMARY KEY, secret TEXT NOT NULL);",
     "", ""},
    // The reviews of each state, counted as they are written and change state (ReviewCounts).
    {4,
     "CREATE TABLE review_counts (state TEXT NOT NULL, slot INTEGER NOT NULL, reviews {bigint} NOT NULL,"
     " PRIMARY KEY (state, slot));"
     "INSERT INTO review_counts (state, slot, reviews) SELECT state, 0, COUNT(*) FROM reviews GROUP BY state;",
     "", ""},
}};

std::string InDialect(const Step& step, bool postgres) {
  const std::pair<const char*, const char*> words[]{
      {"{serial}", postgres ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT"},
      {"{bigint}", postgres ? "BIGINT" : "INTEGER"},
      {"{bytes}", postgres ? "TEXT" : "BLOB"},
      {"{adopt}", postgres ? "" : "IF NOT EXISTS "},
  };
  std::string sql = step.common;
  for (const auto& [word, spelled] : words) {
    for (size_t at = sql.find(word); at != std::string::npos; at = sql.find(word, at)) {
      sql.replace(at, std::string_view(word).size(), spelled);
    }
  }
  return sql + (postgres ? step.postgresTail : step.sqliteTail);
}

constexpr const char* VERSIONS_TABLE =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_ms BIGINT NOT NULL)";

}  // namespace

int Migrations::Latest() { return STEPS.back().version; }

int Migrations::Current(SqlConnection& db) {
  const SqlResult found = db.Run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  return found.rows.empty() ? 0 : static_cast<int>(SqlInteger(found.rows[0][0]));
}

bool Migrations::Apply(SqlConnection& db, int64_t nowMs, std::string& error) {
  const bool postgres = db.Kind() == SqlConnection::Dialect::Postgres;
  // A store already at this program's version, as at every start but the first, is only read:
  // no write lock to wait for behind another writer, no transaction to commit. Any other answer,
  // a store without the table among them, is settled under the lock below.
  try {
    if (Current(db) == Latest()) return true;
  } catch (const SqlError&) {
  }
  try {
    // One transaction, locked before the version is read, so that two processes starting
    // together apply each step once and a failed step leaves the schema as it was.
    SqlTransaction transaction(db, postgres ? "BEGIN" : "BEGIN IMMEDIATE");
    if (postgres) db.Run("SELECT pg_advisory_xact_lock(7315001)");
    db.RunScript(VERSIONS_TABLE);
    const int current = Current(db);
    if (current > Latest()) {
      error = "the database has schema version " + std::to_string(current) + ", newer than this program's " +
              std::to_string(Latest());
      return false;
    }
    for (const Step& step : STEPS) {
      if (step.version <= current) continue;
      db.RunScript(InDialect(step, postgres));
      db.Run("INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)", {int64_t{step.version}, nowMs});
    }
    transaction.Commit();
  } catch (const SqlError& e) {
    error = std::string("schema migration failed: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace rules
