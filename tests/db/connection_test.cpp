#include <db/array_literal.hpp>
#include <db/connection.hpp>
#include <db/errors.hpp>
#include <support/postgres_server.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::db {
namespace {

using ::testing::HasSubstr;
using testing::PostgresServer;

class DbConnection : public ::testing::Test {
protected:
  void SetUp() override {
    std::string why_not;
    server_ = PostgresServer::shared(why_not);
    if (server_ == nullptr) {
      GTEST_SKIP() << "no PostgreSQL server: " << why_not;
    }
  }

  std::string address(const std::string& query = "") const {
    return server_->uri(
        PostgresServer::SUPERUSER, PostgresServer::SUPERUSER_PASSWORD, "postgres", query);
  }

  PostgresServer* server_ = nullptr;
};

// Values go to the server as parameters and come back as they were sent:
// nothing in them is read as SQL.
TEST_F(DbConnection, ParametersArriveAsTheyWereSent) {
  Connection connection(address());
  const std::vector<std::string> values{"x' OR '1'='1", "back\\slash", "$1; DROP TABLE t; --"};
  const Rows rows = connection.query("SELECT $1::text AS one, $2::text AS two, $3::text AS three, "
                                     "cardinality($4::text[]) AS count, NULL::text AS nothing",
                                     {values[0], values[1], values[2], array_literal(values)});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.at(0, rows.column("one")), values[0]);
  EXPECT_EQ(rows.at(0, rows.column("two")), values[1]);
  EXPECT_EQ(rows.at(0, rows.column("three")), values[2]);
  EXPECT_EQ(rows.at(0, rows.column("count")), "3");
  EXPECT_EQ(rows.at(0, rows.column("nothing")), std::nullopt);
  EXPECT_THROW(rows.column("missing"), ResultShapeError);
}

TEST_F(DbConnection, TheConnectionHasItsTimeOutsAndEncoding) {
  Connection defaults(address());
  const Rows rows = defaults.query("SELECT current_setting('statement_timeout') AS timeout, "
                                   "current_setting('client_encoding') AS encoding",
                                   {});
  EXPECT_EQ(rows.at(0, rows.column("timeout")), "30s");
  EXPECT_EQ(rows.at(0, rows.column("encoding")), "UTF8");
  // The address may set its own.
  Connection own(address("?options=-c%20statement_timeout%3D1234"));
  const Rows set = own.query("SELECT current_setting('statement_timeout') AS timeout", {});
  EXPECT_EQ(set.at(0, set.column("timeout")), "1234ms");
  // Settings of other names leave the time-out as it was.
  Connection other(address("?options=-c%20search_path%3Dpublic"));
  const Rows kept = other.query("SELECT current_setting('statement_timeout') AS timeout, "
                                "current_setting('search_path') AS path",
                                {});
  EXPECT_EQ(kept.at(0, kept.column("timeout")), "30s");
  EXPECT_EQ(kept.at(0, kept.column("path")), "public");
}

TEST_F(DbConnection, FailedStatementsSayWhyAndWhere) {
  Connection connection(address("?options=-c%20statement_timeout%3D50"));
  const std::string where = "(database \"postgres\" on " + server_->socket_folder() + " port 5432)";
  const struct {
    const char* sql;
    const char* kind;
    std::string message;
  } cases[] = {
      {"SELECT pg_sleep(30)",
       "QueryTimeout",
       "canceling statement due to statement timeout " + where},
      {"SELECT * FROM no_such_table",
       "QueryError",
       "relation \"no_such_table\" does not exist " + where},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      connection.query(c.sql, {});
      ADD_FAILURE() << "no failure";
    } catch (const QueryFailure& failure) {
      EXPECT_EQ(failure.kind(), c.kind);
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
  }
  // The connection still works after a failed statement.
  EXPECT_EQ(connection.query("SELECT 1 AS one", {}).size(), 1u);
}

TEST_F(DbConnection, ARefusedLoginNeverShowsThePassword) {
  try {
    Connection connection(server_->uri(PostgresServer::SUPERUSER, "Wrong-Secret-42", "postgres"));
    ADD_FAILURE() << "connected";
  } catch (const ConnectFailure& failure) {
    EXPECT_EQ(failure.kind(), "ConnectError");
    EXPECT_THAT(failure.what(), HasSubstr("password authentication failed"));
    EXPECT_THAT(failure.what(), ::testing::Not(HasSubstr("Wrong-Secret-42")));
  }
}

} // namespace
} // namespace plovrin::db
