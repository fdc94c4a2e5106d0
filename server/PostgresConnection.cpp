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

// A program that links this file opens "postgresql://" locations; one without it (the game, whose
// embedded server keeps a SQLite file) loads neither libpqxx nor libpq and the libraries they bring.
namespace {
[[maybe_unused]] const bool ACCEPTED = (SqlConnection::AcceptPostgres([](const std::string& url, std::string& error) {
                                          return std::unique_ptr<SqlConnection>(PostgresConnection::Open(url, error));
                                        }),
                                        true);
}  // namespace

namespace {

std::string Text(const SqlValue& value) {
  if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
  return std::get<std::string>(value);
}

}  // namespace

SqlResult PostgresConnection::Run(const std::string& sql, const std::vector<SqlValue>& params) {
  std::vector<std::string> texts;
  texts.reserve(params.size());
  for (const SqlValue& value : params) texts.push_back(Text(value));
  try {
    auto [name, added] = prepared.try_emplace(sql, "s" + std::to_string(prepared.size()));
    if (added) {
      try {
        session->connection.prepare(name->second, sql);
      } catch (...) {
        prepared.erase(name);
        throw;
      }
    }
    const pqxx::result answer =
        session->statements.exec_prepared(name->second, pqxx::prepare::make_dynamic_params(texts));
    SqlResult result;
    result.changed = answer.affected_rows();
    result.rows.reserve(answer.size());
    for (const auto& row : answer) {
      SqlRow out;
      out.reserve(row.size());
      for (const auto& field : row) {
        if (field.is_null()) {
          out.emplace_back();
        } else {
          out.emplace_back(std::string(field.c_str(), field.size()));
        }
      }
      result.rows.push_back(std::move(out));
    }
    return result;
  } catch (const pqxx::unique_violation& e) {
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
