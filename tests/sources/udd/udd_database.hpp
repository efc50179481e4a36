#pragma once

#include <support/postgres_server.hpp>

#include <string>

namespace plovrin::testing::udd {

// The login the tests read UDD with, and its password, which no output may show.
inline constexpr const char* READER = "udd_reader";
inline constexpr const char* READER_PASSWORD = "S3cret-udd-Pw";

// The shared server with a database "udd" holding UDD's published
// upload-history schema and the rows of tests/data/udd/uploads.sql; beside
// it, schema "slow" whose upload history takes 30 s to read and schema "old"
// with the column names of older copies of the schema. Nothing, with the
// reason in `why_not`, when no server can run here.
PostgresServer* udd_server(std::string& why_not);

} // namespace plovrin::testing::udd
