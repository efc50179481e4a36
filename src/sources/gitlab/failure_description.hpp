#pragma once

#include <exception>
#include <string>

namespace plovrin::sources::gitlab {

// "HTTP {code}", marked "(rate limited)" when the answer asked to retry
// later; other failures as "{kind}: {message}".
std::string describe_gitlab_failure(const std::exception& failure);

} // namespace plovrin::sources::gitlab
