/*
 * Loads the shared PostgreSQL server, once per process, with the reader login and the udd database
 * holding the upload-history schema and its rows. It also adds the slow and old schemas that
 * failure tests select through search_path.
 */
#include "udd_database.hpp"

#include <support/run_binary.hpp>

namespace plovrin::testing::udd {

namespace {

void load(const PostgresServer& server) {
  std::string role = "CREATE ROLE ";
  role += READER;
  role += " LOGIN PASSWORD '";
  role += READER_PASSWORD;
  role += "'";
  // The role and the database are made from the postgres database, since udd does not exist yet.
  server.run_sql("postgres", role);
  server.run_sql("postgres", "CREATE DATABASE udd");
  // The debversion extension orders versions as Debian does; the queries
  // only compare them for equality, which a text does as well.
  server.run_sql("udd", "CREATE DOMAIN debversion AS text");
  server.run_sql("udd", read_test_data("udd/upload-history-schema.sql"));
  server.run_sql("udd", read_test_data("udd/uploads.sql"));
  // Reading slow.upload_history calls a function that sleeps 30 s before returning the public
  // rows. The old tables use older column names such as changed_by, so statements naming
  // changed_by_email fail there. The grants let the reader role read both schemas.
  server.run_sql("udd", R"sql(
    CREATE SCHEMA slow;
    CREATE FUNCTION slow.upload_history_rows() RETURNS SETOF public.upload_history
      LANGUAGE sql AS $$ SELECT pg_sleep(30); SELECT * FROM public.upload_history $$;
    CREATE VIEW slow.upload_history AS SELECT * FROM slow.upload_history_rows();
    CREATE VIEW slow.upload_history_closes AS SELECT * FROM public.upload_history_closes;
    CREATE SCHEMA old;
    CREATE TABLE old.upload_history (id serial PRIMARY KEY, package text, version text,
      date timestamptz, changed_by text, maintainer text, nmu boolean, distribution text);
    CREATE TABLE old.upload_history_closes (id int, package text, version text, bug int);
    INSERT INTO old.upload_history (package, version, date, changed_by, nmu, distribution)
      VALUES ('hello', '2.10-3', '2024-03-05', 'Alice Example <alice@example.org>', false,
              'unstable');
    GRANT USAGE ON SCHEMA slow, old TO PUBLIC;
    GRANT SELECT ON ALL TABLES IN SCHEMA slow, old TO PUBLIC;
  )sql");
}

} // namespace

PostgresServer* udd_server(std::string& why_not) {
  // Later calls return the same server without loading again. When no server exists, nothing is
  // loaded and the flag stays false.
  static bool loaded = false;
  PostgresServer* server = PostgresServer::shared(why_not);
  if (server != nullptr && !loaded) {
    load(*server);
    loaded = true;
  }
  return server;
}

} // namespace plovrin::testing::udd
