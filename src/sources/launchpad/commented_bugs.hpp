#pragma once

#include <model/activity_entry.hpp>
#include <model/window.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/toolkit/guard.hpp>

#include <string>
#include <vector>

namespace plovrin::sources::launchpad {

// The bugs `person` (whose link is `person_link`) commented on in the window,
// one entry each with the number of those comments. The search for the
// person's comments gives bug tasks, several for a bug that affects several
// places; each bug and its messages are read once.
std::vector<ActivityEntry> commented_bugs(WebService& service,
                                          const Resource& person,
                                          const std::string& person_link,
                                          const Window& window,
                                          Guard& guard);

} // namespace plovrin::sources::launchpad
