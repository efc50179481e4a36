#pragma once

#include <model/activity_entry.hpp>
#include <model/window.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/toolkit/guard.hpp>

#include <vector>

namespace plovrin::sources::launchpad {

// The merge proposals of `person` merged in the window, whenever they were
// created.
std::vector<ActivityEntry>
merged_proposals(WebService& service, const Resource& person, const Window& window, Guard& guard);

} // namespace plovrin::sources::launchpad
