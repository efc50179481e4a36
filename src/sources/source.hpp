#pragma once

#include <model/activity.hpp>
#include <model/failure.hpp>
#include <model/window.hpp>
#include <sources/section.hpp>

#include <string>
#include <utility>
#include <vector>

namespace plovrin::sources {

// A failure that ends the account's run wherever it comes, even inside a
// query that would otherwise only warn; its message is shown as it is and
// the run ends with `exit_status`.
class AccountFailure : public Failure {
public:
  AccountFailure(std::string kind, const std::string& message, int exit_status)
      : Failure(std::move(kind), message), exit_status_(exit_status) {}

  int exit_status() const noexcept { return exit_status_; }

private:
  int exit_status_;
};

// The person asked for cannot be identified on the service (exit status 2).
class LookupFailure : public AccountFailure {
public:
  explicit LookupFailure(const std::string& message)
      : AccountFailure("LookupFailure", message, 2) {}
};

// Signing in to the service cannot go on without the person: the message
// says what to do (exit status 1).
class SignInFailure : public AccountFailure {
public:
  explicit SignInFailure(const std::string& message)
      : AccountFailure("SignInFailure", message, 1) {}
};

// The service refused the token (HTTP 401), which no later request would
// change; the message names where the token came from, never the token
// (exit status 1).
class TokenRefused : public AccountFailure {
public:
  explicit TokenRefused(const std::string& message) : AccountFailure("TokenRefused", message, 1) {}
};

// An answer the service sent in good order but not of the shape the program
// relies on; inside a query's guard it becomes that query's warning.
class UnexpectedResponse : public Failure {
public:
  explicit UnexpectedResponse(const std::string& message)
      : Failure("UnexpectedResponse", message) {}
};

// One service. `collect` runs the queries of the source for one person and
// window that the chosen sections need, and returns those sections. The
// person is one user, or for a service that takes several (addresses of
// one person), each of them.
class ActivitySource {
public:
  virtual ~ActivitySource() = default;

  virtual Findings collect(const std::vector<std::string>& users,
                           const Window& window,
                           const SectionChoice& sections) = 0;
};

} // namespace plovrin::sources
