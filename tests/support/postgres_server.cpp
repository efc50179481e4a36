/*
 * Starts one PostgreSQL 15 cluster for the whole test program and hands it to tests through
 * PostgresServer::shared. start() makes a temporary folder, writes the superuser's password file,
 * runs initdb, then starts postgres with only a Unix socket in that folder and polls until it
 * answers. stop() shuts the process down and deletes the folder. As root, the folder and password
 * file are handed to "nobody" so that both processes can run as that user. A gtest global
 * environment stops the server at program end; run_sql and query_text each open a fresh superuser
 * connection.
 */
#include <support/postgres_server.hpp>
#include <support/server_process.hpp>

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace plovrin::testing {

namespace {

namespace fs = std::filesystem;

// The binaries are looked for here only; shared() skips the tests when postgres or initdb is not
// in this folder.
const fs::path BIN = "/usr/lib/postgresql/15/bin";

// The user the server runs as when the tests run as root; nothing otherwise.
// The kernel sends it SIGQUIT (PostgreSQL's immediate shutdown) should this
// program die first.
std::optional<ServerUser> server_user(std::string& why_not) {
  // A non-root run gets nullopt with `why_not` untouched, so callers must check geteuid themselves
  // to tell "not needed" from "not possible", as shared() does.
  if (::geteuid() != 0) {
    return std::nullopt;
  }
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) {
    why_not = "running as root, and there is no user 'nobody' to run PostgreSQL as";
    return std::nullopt;
  }
  return ServerUser{nobody->pw_uid, nobody->pw_gid};
}

// Used only to enrich an exception message, so a missing or unreadable log becomes a placeholder
// instead of a second exception that would hide the first.
std::string log_of(const fs::path& log) {
  try {
    return read_file(log);
  } catch (const std::exception&) {
    return "(no log)";
  }
}

// Does nothing without a user, so non-root runs keep their own ownership.
void give_to(const fs::path& path, const std::optional<ServerUser>& user) {
  if (user && ::chown(path.c_str(), user->uid, user->gid) != 0) {
    throw std::runtime_error("cannot give " + path.string() + " to the server's user");
  }
}

// Deleters that release the connection and result on every path, including the throws below.
struct Finish {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct Clear {
  void operator()(PGresult* result) const { PQclear(result); }
};

// Connects over the socket folder with keyword and value arrays ended by nullptr; expand_dbname is
// 0, so `database` is taken as a plain name. Throws on a failed connection or any status other
// than command-OK or tuples-OK, and returns the result, which stays readable after the connection
// is finished.
std::unique_ptr<PGresult, Clear> run_as_superuser(const PostgresServer& server,
                                                  const std::string& database,
                                                  const std::string& sql) {
  const std::string port = std::to_string(server.port());
  const std::array<const char*, 6> keywords{"host", "port", "user", "password", "dbname", nullptr};
  const std::array<const char*, 6> values{server.socket_folder().c_str(),
                                          port.c_str(),
                                          PostgresServer::SUPERUSER,
                                          PostgresServer::SUPERUSER_PASSWORD,
                                          database.c_str(),
                                          nullptr};
  const std::unique_ptr<PGconn, Finish> connection(
      PQconnectdbParams(keywords.data(), values.data(), 0));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(connection.get()));
  }
  std::unique_ptr<PGresult, Clear> result(PQexec(connection.get(), sql.c_str()));
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error(std::string("SQL failed: ") + PQerrorMessage(connection.get()));
  }
  return result;
}

// A function-local static, so shared() and StopServer reach the same slot and the server is made
// only on first demand.
std::unique_ptr<PostgresServer>& the_server() {
  static std::unique_ptr<PostgresServer> server;
  return server;
}

// Stops the shared server when the test program ends.
class StopServer : public ::testing::Environment {
public:
  // stop() rather than reset, so pointers handed out by shared() still point at a live object.
  void TearDown() override {
    if (the_server()) {
      the_server()->stop();
    }
  }
};

// Registered during static initialisation, before any test runs; gtest takes ownership of the
// environment.
[[maybe_unused]] ::testing::Environment* const stop_server =
    ::testing::AddGlobalTestEnvironment(new StopServer);

} // namespace

// A reason, once found, is cached and returned on every later call without checking again. If
// start() throws, neither the slot nor the reason is set, so the next call tries to start the
// server again and fails again as its own test failure.
PostgresServer* PostgresServer::shared(std::string& why_not) {
  static std::string unavailable;
  if (!the_server() && unavailable.empty()) {
    if (!fs::exists(BIN / "postgres") || !fs::exists(BIN / "initdb")) {
      unavailable = "PostgreSQL 15 is not installed (scripts/install-deps --tests installs it)";
    } else if (std::string reason; ::geteuid() == 0 && !server_user(reason)) {
      unavailable = reason;
    } else {
      // Built with new because the constructor is private.
      std::unique_ptr<PostgresServer> server(new PostgresServer);
      server->start();
      the_server() = std::move(server);
    }
  }
  why_not = unavailable;
  return the_server().get();
}

void PostgresServer::start() {
  std::string ignored;
  // The reason is not needed here, since shared() has already ruled out root without a user.
  const std::optional<ServerUser> user = server_user(ignored);
  folder_ = std::make_unique<TempDir>();
  socket_folder_ = folder_->path().string();
  // The server's user must own the folder to create the data folder and the socket inside it.
  give_to(folder_->path(), user);
  // Appended in place: GCC 12's optimiser misreads `string + "\n"` of a
  // constant as a read past its end.
  std::string password_line(SUPERUSER_PASSWORD);
  password_line += '\n';
  // Mode 0600 keeps the password readable only by its owner, which becomes the server's user just
  // below, so that initdb running as that user can read it.
  const fs::path password_file = folder_->write("superuser-password", password_line, 0600);
  give_to(password_file, user);
  const fs::path data = folder_->path() / "data";
  const fs::path log = folder_->path() / "server.log";

  // scram-sha-256 makes every login need a password; --no-sync skips flushing the new cluster to
  // disk.
  const pid_t initdb = spawn_server({(BIN / "initdb").string(),
                                     "--pgdata=" + data.string(),
                                     "--username=" + std::string(SUPERUSER),
                                     "--pwfile=" + password_file.string(),
                                     "--auth=scram-sha-256",
                                     "--encoding=UTF8",
                                     "--locale=C",
                                     "--no-sync",
                                     "--no-instructions"},
                                    user,
                                    log,
                                    SIGQUIT);
  int status = 0;
  ::waitpid(initdb, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("initdb failed:\n" + log_of(log));
  }

  // An empty listen_addresses turns TCP off, so the socket in the folder is the only way in; fsync
  // and full_page_writes are off because the data is thrown away.
  pid_ = spawn_server({(BIN / "postgres").string(),
                       "-D",
                       data.string(),
                       "-k",
                       socket_folder_,
                       "-p",
                       std::to_string(port_),
                       "-c",
                       "listen_addresses=",
                       "-c",
                       "fsync=off",
                       "-c",
                       "full_page_writes=off"},
                      user,
                      log,
                      SIGQUIT);
  // connect_timeout of 2 seconds bounds each single ping.
  const std::string ping = "host=" + socket_folder_ + " port=" + std::to_string(port_) +
                           " dbname=postgres connect_timeout=2";
  // The server takes a moment to accept connections; a dead one fails at once.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Pings every 20 ms. A child that has exited is already reaped, so pid_ is cleared first to keep
  // stop() from signalling that pid; after 60 seconds the server is stopped and the start fails.
  while (PQping(ping.c_str()) != PQPING_OK) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("postgres stopped:\n" + log_of(log));
    }
    if (std::chrono::steady_clock::now() > give_up) {
      stop();
      throw std::runtime_error("postgres did not start:\n" + log_of(log));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

PostgresServer::~PostgresServer() { stop(); }

// SIGINT asks PostgreSQL for a fast shutdown; after 30 seconds it is killed outright. Clearing
// pid_ makes a second call harmless, and the folder, with the data and the socket, is removed even
// when no process was running.
void PostgresServer::stop() {
  if (pid_ > 0) {
    // Fast shutdown, then the hard way should it hang.
    ::kill(pid_, SIGINT);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > give_up) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
  }
  folder_.reset();
}

// Each "/" of the socket folder becomes %2F so the path can sit in the host part, e.g.
// "/tmp/plovrin-test-abc" gives "%2Ftmp%2Fplovrin-test-abc"; every other character is copied as it
// is.
std::string PostgresServer::uri(const std::string& user,
                                const std::string& password,
                                const std::string& database,
                                const std::string& query) const {
  std::string folder;
  for (const char c : socket_folder_) {
    folder += c == '/' ? std::string("%2F") : std::string(1, c);
  }
  return "postgresql://" + user + ":" + password + "@" + folder + ":" + std::to_string(port_) +
         "/" + database + query;
}

// The result is discarded; only the exception on failure matters.
void PostgresServer::run_sql(const std::string& database, const std::string& sql) const {
  run_as_superuser(*this, database, sql);
}

// Rows (1, a) and (2, b) give "1|a\n2|b"; no rows give an empty string, and a NULL value shows as
// an empty field.
std::string PostgresServer::query_text(const std::string& database, const std::string& sql) const {
  const auto result = run_as_superuser(*this, database, sql);
  std::string text;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    if (row > 0) {
      text += '\n';
    }
    for (int column = 0; column < PQnfields(result.get()); ++column) {
      if (column > 0) {
        text += '|';
      }
      text += PQgetvalue(result.get(), row, column);
    }
  }
  return text;
}

} // namespace plovrin::testing
