#pragma once

#include <model/activity_entry.hpp>
#include <model/window.hpp>

#include <nlohmann/json.hpp>

#include <vector>

namespace plovrin::sources::github {

// The sections read from the person's event stream (`events`, newest first,
// objects only), each selecting by the time of the act itself.

// Each review the person gave in the window, newest first.
std::vector<ActivityEntry> reviews_given(const std::vector<nlohmann::json>& events,
                                         const Window& window);

// Each issue or pull request the person commented on in the window, once,
// with the count of those comments; the most recently commented first.
std::vector<ActivityEntry> items_commented(const std::vector<nlohmann::json>& events,
                                           const Window& window);

// Each issue the person closed in the window, once, at its latest close;
// newest first.
std::vector<ActivityEntry> issues_closed(const std::vector<nlohmann::json>& events,
                                         const Window& window);

} // namespace plovrin::sources::github
