#pragma once

#include <exception>
#include <optional>
#include <string>

namespace plovrin::sources::gitlab {

// The warning for a project look-up that failed where asking later might
// succeed: a rate limit, a server error or the network, as
// "project {id}: {description}". Nothing for any other failure: a project
// the service answers 404 for is deleted or out of sight, which only costs
// its path and links.
std::optional<std::string> project_warning(const std::string& project_id,
                                           const std::exception& failure);

} // namespace plovrin::sources::gitlab
