#include <sources/udd/queries.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "udd_database.hpp"

namespace plovrin::testing::udd {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The plan PostgreSQL chooses for a statement of the service over 100,000
// invented uploads, in a schema of its own so the other tests' rows stay as
// they are.
std::string plan_over_many_uploads(const PostgresServer& server, const std::string& statement) {
  static bool loaded = false;
  if (!loaded) {
    server.run_sql("udd",
                   "CREATE SCHEMA big; SET search_path = big, public;\n" +
                       read_test_data("udd/upload-history-schema.sql") + R"sql(
      INSERT INTO upload_history (source, version, date, changed_by_email, signed_by_email,
                                  distribution, nmu)
        SELECT 'pkg' || (i % 20000), '1.' || i, timestamptz '2010-01-01' + i * interval '1 hour',
               'person' || (i % 3000) || '@example.org', 'person' || (i % 3000) || '@example.org',
               (ARRAY['unstable', 'experimental', 'bookworm-security', 'trixie',
                      'bullseye-backports'])[1 + i % 5], false
        FROM generate_series(1, 100000) AS i;
      INSERT INTO upload_history_closes (source, version, bug)
        SELECT source, version, 1000000 + row_number() OVER () FROM upload_history
        WHERE version LIKE '%7';
      ANALYZE upload_history; ANALYZE upload_history_closes;
    )sql");
    loaded = true;
  }
  return server.query_text("udd",
                           "SET search_path = big, public;\n"
                           "PREPARE statement(text[], text, text) AS " +
                               statement +
                               ";\n"
                               "EXPLAIN EXECUTE statement('{\"person7@example.org\"}', "
                               "'2020-03-04T00:00:00Z', '2020-03-11T00:00:00Z')");
}

// The window's dates are read from the (distribution, date) index, one
// distribution at a time, never by reading the whole history.
TEST(UploadsPlan, TheDateIndexSelectsTheWindow) {
  std::string why_not;
  PostgresServer* server = udd_server(why_not);
  if (server == nullptr) {
    GTEST_SKIP() << "no PostgreSQL server for the uploads tests: " << why_not;
  }
  for (const std::string& statement : {sources::udd::uploads_statement(sources::udd::DEBIAN),
                                       sources::udd::closed_bugs_statement()}) {
    const std::string plan = plan_over_many_uploads(*server, statement);
    SCOPED_TRACE(plan);
    // Only that index has both columns of this condition.
    EXPECT_THAT(plan, HasSubstr("upload_history_distribution_date_idx"));
    EXPECT_THAT(plan, HasSubstr("Index Cond: ((distribution = d.name) AND (date >= "));
    EXPECT_THAT(plan, Not(HasSubstr("Seq Scan on upload_history u")));
  }
}

} // namespace
} // namespace plovrin::testing::udd
