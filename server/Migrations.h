#pragma once
// The review store's schema as numbered steps, each applied once, in order, inside one
// transaction with its entry in "schema_migrations"; SQLite and PostgreSQL get the same tables,
// indexes and rules, each in its own dialect. A store opened by a newer program is refused.
#include "server/SqlConnection.h"

#include <cstdint>
#include <string>

namespace rules {

class Migrations {
 public:
  // The schema version this program writes.
  static int Latest();
  // Brings the database up to Latest(); false with `error` when a step failed (nothing of that
  // step stays) or the database is newer than this program.
  static bool Apply(SqlConnection& db, int64_t nowMs, std::string& error);
  static int Current(SqlConnection& db);  // 0 for a database without the table
};

}  // namespace rules
