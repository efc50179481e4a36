#include <db/connection.hpp>
#include <db/errors.hpp>
#include <util/text.hpp>

#include <libpq-fe.h>

#include <array>
#include <string_view>

namespace plovrin::db {

namespace {

// SQLSTATE query_canceled: what the statement time-out raises.
constexpr std::string_view QUERY_CANCELED = "57014";

// libpq's reason for a failed connection, without the "connection to server
// at …" preamble (the message names the target itself) and on one line.
std::string connect_reason(const char* message) {
  std::string_view reason = message == nullptr ? "" : message;
  if (reason.starts_with("connection to server")) {
    if (const auto failed = reason.find("failed: "); failed != std::string_view::npos) {
      reason.remove_prefix(failed + 8);
    }
  }
  std::string line = util::trim(util::first_line(reason));
  if (line.starts_with("FATAL:")) {
    line = util::trim(line.substr(6));
  }
  return line.empty() ? "no reason given" : line;
}

struct ResultClear {
  void operator()(PGresult* result) const { PQclear(result); }
};

} // namespace

void Connection::Finish::operator()(pg_conn* connection) const { PQfinish(connection); }

Connection::Connection(const std::string& address, ConnectOptions options)
    : target_(read_target(address)) {
  const std::string timeout = std::to_string(options.connect_timeout.count());
  // The address's own settings come after the time-out, so that they may
  // change it, but they do not replace it by naming others.
  std::string settings =
      "-c statement_timeout=" + std::to_string(options.statement_timeout.count());
  if (!target_.options.empty()) {
    settings += " " + target_.options;
  }
  // Later words win: those before the address are defaults it may change,
  // those after it are what the program needs.
  const std::array<const char*, 7> keywords{"connect_timeout",
                                            "sslmode",
                                            "application_name",
                                            "dbname",
                                            "options",
                                            "client_encoding",
                                            nullptr};
  const std::array<const char*, 7> values{
      timeout.c_str(), "prefer", "plovrin", address.c_str(), settings.c_str(), "UTF8", nullptr};
  connection_.reset(PQconnectdbParams(keywords.data(), values.data(), 1));
  if (!connection_) {
    throw ConnectFailure("cannot connect to " + describe(target_) + ": out of memory");
  }
  if (PQstatus(connection_.get()) != CONNECTION_OK) {
    throw ConnectFailure(
        "cannot connect to " + describe(target_) + ": " +
        without_password(connect_reason(PQerrorMessage(connection_.get())), target_));
  }
}

Connection::~Connection() = default;

Rows Connection::query(const std::string& sql, const std::vector<std::string>& parameters) {
  std::vector<const char*> values;
  values.reserve(parameters.size());
  for (const std::string& parameter : parameters) {
    // Sent as a C string, a value would end at its first NUL and ask for
    // something else than it says; PostgreSQL's text cannot hold one anyway.
    if (parameter.find('\0') != std::string::npos) {
      throw QueryFailure(false, "a value holds a NUL character, which the database cannot take");
    }
    values.push_back(parameter.c_str());
  }
  const std::unique_ptr<PGresult, ResultClear> result(PQexecParams(connection_.get(),
                                                                   sql.c_str(),
                                                                   static_cast<int>(values.size()),
                                                                   nullptr,
                                                                   values.data(),
                                                                   nullptr,
                                                                   nullptr,
                                                                   0));
  const ExecStatusType status =
      result ? PQresultStatus(result.get()) : ExecStatusType::PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const char* primary =
        result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const std::string reason = primary != nullptr
                                   ? std::string(primary)
                                   : connect_reason(PQerrorMessage(connection_.get()));
    throw QueryFailure(state != nullptr && state == QUERY_CANCELED,
                       without_password(util::first_line(reason), target_) + " (" +
                           describe(target_) + ")");
  }
  const int columns = PQnfields(result.get());
  const int count = PQntuples(result.get());
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(columns));
  for (int column = 0; column < columns; ++column) {
    names.emplace_back(PQfname(result.get(), column));
  }
  std::vector<std::vector<Value>> rows(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) {
    auto& values_of_row = rows[static_cast<std::size_t>(row)];
    values_of_row.reserve(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
      if (PQgetisnull(result.get(), row, column) != 0) {
        values_of_row.emplace_back(std::nullopt);
      } else {
        values_of_row.emplace_back(
            std::string(PQgetvalue(result.get(), row, column),
                        static_cast<std::size_t>(PQgetlength(result.get(), row, column))));
      }
    }
  }
  return Rows(std::move(names), std::move(rows));
}

} // namespace plovrin::db
