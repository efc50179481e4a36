#pragma once

#include <net/http_client.hpp>

#include <optional>
#include <string>

namespace plovrin::sources::github {

// The settings of the one HTTP client of a run: the API root and the default
// headers (Accept, X-GitHub-Api-Version, User-Agent, and Authorization when
// there is a token). A token that a header cannot carry is refused with a
// message that does not show it.
net::HttpOptions client_options(const std::string& root, const std::optional<std::string>& token);

} // namespace plovrin::sources::github
