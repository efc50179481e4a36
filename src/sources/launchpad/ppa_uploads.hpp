#pragma once

#include <model/activity_entry.hpp>
#include <model/window.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/toolkit/guard.hpp>

#include <string>
#include <vector>

namespace plovrin::sources::launchpad {

// The source packages published in the window in the PPAs of `person` (whose
// link is `person_link`) that the person created, signed or sponsored: one
// listing of the PPAs, then one listing of each PPA's publications. A PPA
// that cannot be read becomes a warning naming it; the others stay.
std::vector<ActivityEntry> ppa_uploads(WebService& service,
                                       const Resource& person,
                                       const std::string& person_link,
                                       const Window& window,
                                       Guard& guard);

} // namespace plovrin::sources::launchpad
