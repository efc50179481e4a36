#pragma once

#include <model/activity_entry.hpp>
#include <model/window.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/toolkit/guard.hpp>

#include <string>
#include <vector>

namespace plovrin::sources::launchpad {

// The bug tasks assigned to `person` (whose link is `person_link`) whose fix
// was committed or released in the window, one entry each: a bug fixed in
// several places is fixed once in each. Each bug is read once, for its title.
std::vector<ActivityEntry> fixed_tasks(WebService& service,
                                       const Resource& person,
                                       const std::string& person_link,
                                       const Window& window,
                                       Guard& guard);

} // namespace plovrin::sources::launchpad
