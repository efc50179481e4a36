#pragma once

#include <sources/launchpad/records.hpp>

#include <string>

namespace plovrin::sources::launchpad {

// "[{queue_status}] {first line of the trimmed commit message}".
std::string _fmt_mp(const MergeProposal& proposal);

} // namespace plovrin::sources::launchpad
