/*
 * Runs SQL over one libpqxx connection and hands results back in the store's own types, with
 * values as text and failures as SqlError. Open must succeed before anything else, since Run and
 * RunScript use the session it creates. Run takes one statement with parameters, RunScript a text
 * of several without.
 */
#include "server/PostgresConnection.h"

#include <pqxx/pqxx>

namespace rules {

// The order of the members matters: `statements` is built on `connection` and must be destroyed
// before it.
struct PostgresConnection::Session {
  explicit Session(const std::string& url) : connection(url), statements(connection) {}
  pqxx::connection connection;
  // Statements run as they come; the store brackets its own transactions with BEGIN and COMMIT.
  pqxx::nontransaction statements;
};

std::unique_ptr<PostgresConnection> PostgresConnection::Open(const std::string& url, std::string& error) {
  std::unique_ptr<PostgresConnection> opened(new PostgresConnection());
  try {
    opened->session = std::make_unique<Session>(url);
    // Notices ("already exists, skipping") would go to standard error line by line.
    opened->session->statements.exec("SET client_min_messages = warning");
  } catch (const std::exception& e) {
    // libpq's text names the host and the user, never the password.
    error = e.what();
    return nullptr;
  }
  return opened;
}

// Defined here because unique_ptr can only delete Session where the type is complete.
PostgresConnection::~PostgresConnection() = default;

SqlResult PostgresConnection::Run(const std::string& sql, const std::vector<SqlValue>& params) {
  std::vector<std::string> texts;
  texts.reserve(params.size());
  for (const SqlValue& value : params) {
    if (const auto* number = std::get_if<int64_t>(&value)) {
      // Numbers travel as text too; PostgreSQL converts each parameter to the type its place in
      // the statement calls for.
      texts.push_back(std::to_string(*number));
    } else {
      texts.push_back(std::get<std::string>(value));
    }
  }
  try {
    const pqxx::result answer = session->statements.exec_params(sql, pqxx::prepare::make_dynamic_params(texts));
    SqlResult result;
    result.changed = answer.affected_rows();
    result.rows.reserve(answer.size());
    for (const auto& row : answer) {
      SqlRow out;
      out.reserve(row.size());
      for (const auto& field : row) {
        if (field.is_null()) {
          // NULL becomes an empty optional, which keeps it apart from an empty string.
          out.emplace_back();
        } else {
          out.emplace_back(std::string(field.c_str(), field.size()));
        }
      }
      result.rows.push_back(std::move(out));
    }
    return result;
  } catch (const pqxx::unique_violation& e) {
    // Caught ahead of the general handler, which would match it as well and lose the Unique kind
    // that marks a duplicate.
    throw SqlError(e.what(), SqlError::Kind::Unique);
  } catch (const std::exception& e) {
    throw SqlError(e.what());
  }
}

void PostgresConnection::RunScript(const std::string& sql) {
  try {
    // Without parameters the text goes by the simple query protocol, which accepts several
    // statements separated by semicolons; exec_params does not.
    session->statements.exec(sql);
  } catch (const std::exception& e) {
    throw SqlError(e.what());
  }
}

}  // namespace rules
