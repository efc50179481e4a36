#pragma once

#include <model/activity_entry.hpp>
#include <sources/debian_bts/bug_status.hpp>

#include <string>

namespace plovrin::sources::debian_bts {

// "[#number] subject", then package, pending state, severity and
// `last_fact`, then the bug's link under `server`. The two entries of one bug
// differ only in their last fact.
ActivityEntry bug_entry(const BugStatus& record, const std::string& server, std::string last_fact);

} // namespace plovrin::sources::debian_bts
