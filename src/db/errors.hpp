#pragma once

#include <model/failure.hpp>

#include <string>

namespace plovrin::db {

// The database could not be reached, or refused the login: nothing can be
// asked of it. The message names the database and its host, never the
// connection address, which may hold a password.
class ConnectFailure : public Failure {
public:
  explicit ConnectFailure(const std::string& message) : Failure("ConnectError", message) {}
};

// One statement failed on a working connection: kind() is "QueryTimeout" when
// the statement time-out cancelled it, "QueryError" otherwise (a missing
// table or column, a refused permission…).
class QueryFailure : public Failure {
public:
  QueryFailure(bool timed_out, const std::string& message)
      : Failure(timed_out ? "QueryTimeout" : "QueryError", message) {}
};

// A statement's result lacks a column the caller reads.
class ResultShapeError : public Failure {
public:
  explicit ResultShapeError(const std::string& message) : Failure("UnexpectedResult", message) {}
};

} // namespace plovrin::db
