#pragma once

#include <model/datetime.hpp>
#include <sources/launchpad/resource.hpp>
#include <sources/toolkit/tally.hpp>

#include <string>
#include <vector>

namespace plovrin::sources::launchpad {

// The comments one person wrote on a bug in the window.
using BugComments = Tally;

// The comments among a bug's `messages` (in the service's order) whose owner
// is `person` (the person's link) and whose date lies in [since, until). The
// first message is the bug's description, which the service's own search for
// commenters does not count either.
BugComments comments_of(const std::vector<Resource>& messages,
                        const std::string& person,
                        DateTime since,
                        DateTime until);

} // namespace plovrin::sources::launchpad
