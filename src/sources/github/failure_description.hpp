#pragma once

#include <exception>
#include <string>

namespace plovrin::sources::github {

// How a failed query reads in its warning: "HTTP {code}", plus
// " (rate limited)" when GitHub says no requests remain; otherwise the
// common "{kind}: {message}".
std::string describe_github_failure(const std::exception& failure);

} // namespace plovrin::sources::github
