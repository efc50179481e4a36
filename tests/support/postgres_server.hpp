#pragma once

#include <support/run_binary.hpp>

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace plovrin::testing {

// A throw-away PostgreSQL 15 server of the test program: a cluster made by
// initdb in a temporary directory, listening on a Unix socket in that
// directory only, with password logins. As root, the server runs as
// "nobody", since PostgreSQL refuses to run as root. Started by the first
// test that asks for it and stopped, by its process id, when the test
// program ends (or, should the program die, by the signal the kernel sends
// it then).
class PostgresServer {
public:
  // The superuser and a login for the tests, with their passwords.
  static constexpr const char* SUPERUSER = "postgres";
  static constexpr const char* SUPERUSER_PASSWORD = "fixture-superuser-pw";

  // The running server; nothing, with the reason in `why_not`, when this
  // machine cannot run one (no PostgreSQL 15, or root without a user to run
  // it as). A server that is there but fails to start is a test failure.
  static PostgresServer* shared(std::string& why_not);

  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;
  ~PostgresServer();

  // The folder holding the socket, and the port that names it.
  const std::string& socket_folder() const { return socket_folder_; }
  int port() const { return port_; }

  // "postgresql://USER:PASSWORD@%2Fsocket%2Ffolder:PORT/DATABASE" with
  // `query` ("?options=…") added when not empty.
  std::string uri(const std::string& user,
                  const std::string& password,
                  const std::string& database,
                  const std::string& query = "") const;

  // Runs `sql` (one or more statements, no parameters) as the superuser in
  // `database`; raises std::runtime_error with the server's message.
  void run_sql(const std::string& database, const std::string& sql) const;

  // The rows of one query run as the superuser, each row's values joined by
  // "|", rows by "\n".
  std::string query_text(const std::string& database, const std::string& sql) const;

  // Stops the server now (also done by the destructor).
  void stop();

private:
  PostgresServer() = default;
  void start();

  std::unique_ptr<TempDir> folder_;
  std::string socket_folder_;
  int port_ = 5432;
  pid_t pid_ = -1;
};

} // namespace plovrin::testing
