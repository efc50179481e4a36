#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::sources::gitlab {

// The environment variable named after an instance: the host's first label,
// upper-cased, followed by "_TOKEN". Nothing when that label is empty.
std::optional<std::string> token_variable_for(std::string_view host);

// Refuses a token that cannot travel as a header value (CR, LF or NUL). The
// message never shows the token.
void require_header_safe(const std::string& token);

} // namespace plovrin::sources::gitlab
