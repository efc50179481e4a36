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

} // namespace plovrin::sources
