#include <model/failure.hpp>
#include <sources/toolkit/token.hpp>
#include <util/header_value.hpp>

#include <string>

namespace plovrin::sources {

void require_sendable_token(std::string_view token, std::string_view service) {
  if (!util::fits_header_value(token)) {
    throw Failure("InvalidToken",
                  "the " + std::string(service) +
                      " token cannot be sent: it holds a line break, a control character or a "
                      "character outside ASCII");
  }
}

std::optional<FoundToken> found_token(const ConfiguredToken& configured) {
  if (!configured.token) {
    return std::nullopt;
  }
  return FoundToken{*configured.token, configured.origin};
}

std::string configured_token_problem(const ConfiguredToken& configured) {
  return configured.origin + ": " + configured.problem;
}

void TokenCheck::check(const net::HttpStatusError& failure) {
  const bool refused = failure.status() == 401 && token_ && !answered_;
  answered_ = true;
  if (refused) {
    throw TokenRefused(service_ + " refused the token from " + token_->origin + " (" +
                       failure.what() + ")");
  }
}

} // namespace plovrin::sources
