#pragma once

#include <exception>
#include <string>

namespace plovrin::sources::launchpad {

// One line on a failed query: "{kind}: HTTP {status} {reason}" and the OOPS
// id for an error answer, else "{kind}: {first line of the message}".
std::string describe_launchpad_failure(const std::exception& failure);

} // namespace plovrin::sources::launchpad
