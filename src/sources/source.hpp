#pragma once

#include <model/activity.hpp>
#include <model/failure.hpp>
#include <model/window.hpp>
#include <sources/section.hpp>

#include <string>
#include <vector>

namespace plovrin::sources {

// The person asked for cannot be identified on the service (exit status 2).
class LookupFailure : public Failure {
public:
  explicit LookupFailure(const std::string& message) : Failure("LookupFailure", message) {}
};

// Signing in to the service cannot go on without the person: the message
// says what to do (exit status 1, shown as it is, whenever it happens).
class SignInFailure : public Failure {
public:
  explicit SignInFailure(const std::string& message) : Failure("SignInFailure", message) {}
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
