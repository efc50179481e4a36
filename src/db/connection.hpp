#pragma once

#include <db/rows.hpp>
#include <db/target.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;

namespace plovrin::db {

// How long connecting and each statement may take. The connection address
// may set either itself (connect_timeout, options=-c statement_timeout=…).
struct ConnectOptions {
  std::chrono::seconds connect_timeout{10};
  std::chrono::milliseconds statement_timeout{30'000};
};

// One session with a PostgreSQL server, through libpq. Statements take their
// values as parameters only, so no value becomes part of the SQL text.
class Connection {
public:
  // Connects to `address` (a postgresql:// URI or "key=value" words); TLS is
  // used where the server offers it unless the address says otherwise.
  // Raises ConnectFailure.
  explicit Connection(const std::string& address, ConnectOptions options = {});
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const Target& target() const { return target_; }

  // Runs one statement with `parameters` as $1, $2… in text form; raises
  // QueryFailure.
  Rows query(const std::string& sql, const std::vector<std::string>& parameters);

private:
  struct Finish {
    void operator()(pg_conn* connection) const;
  };

  Target target_;
  std::unique_ptr<pg_conn, Finish> connection_;
};

} // namespace plovrin::db
