#pragma once

#include <net/headers.hpp>

#include <exception>
#include <string>

namespace plovrin::sources {

// "HTTP {code}" for an answer with a failing status, followed by
// " (rate limited)" when `rate_limited` says so of its headers; the common
// "{kind}: {message}" for any other failure.
std::string describe_http_failure(const std::exception& failure,
                                  bool (*rate_limited)(const net::Headers& headers));

} // namespace plovrin::sources
