#pragma once

#include <string_view>

namespace plovrin::sources {

// Refuses, before any request is made, a token of `service` that cannot
// travel as a header value. The message never shows the token.
void require_sendable_token(std::string_view token, std::string_view service);

} // namespace plovrin::sources
