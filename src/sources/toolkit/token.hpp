#pragma once

#include <net/errors.hpp>
#include <sources/service.hpp>
#include <sources/source.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace plovrin::sources {

// Refuses, before any request is made, a token of `service` that cannot
// travel as a header value. The message never shows the token.
void require_sendable_token(std::string_view token, std::string_view service);

// A token and where it came from, as messages name it: "the --token
// option", "the environment variable GH_TOKEN", "token-command". Only the
// origin is ever shown.
struct FoundToken {
  std::string value;
  std::string origin;
};

// The token of a configured source, named by its origin; nothing when it
// gave none.
std::optional<FoundToken> found_token(const ConfiguredToken& configured);

// Why a configured source gave no token, for the missing-token warning:
// "token-env NAME: NAME is not set".
std::string configured_token_problem(const ConfiguredToken& configured);

// Tells a refused token from a refused request. When the first answer to
// requests that carry the token is HTTP 401, every other would be too, so
// TokenRefused ends the run, naming where the token came from (never the
// token); a 401 after any other answer concerns its request alone and is
// raised as it is.
class TokenCheck {
public:
  TokenCheck(std::string service, std::optional<FoundToken> token)
      : service_(std::move(service)), token_(std::move(token)) {}

  // What `request` returns, or what it raises, checked as above.
  template <class Request> auto operator()(Request&& request) -> decltype(request()) {
    try {
      decltype(auto) answer = request();
      answered_ = true;
      return answer;
    } catch (const net::HttpStatusError& failure) {
      check(failure);
      throw;
    }
  }

private:
  // Raises TokenRefused for a 401 that refuses the token; notes the answer.
  void check(const net::HttpStatusError& failure);

  std::string service_;
  std::optional<FoundToken> token_;
  bool answered_ = false;
};

} // namespace plovrin::sources
