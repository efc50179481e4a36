#pragma once

#include <net/polite_rules.hpp>

namespace plovrin::sources::github {

// Searches (/search/...) go one at a time: GitHub asks clients not to send
// requests together, and its search limit (30 a minute) is the one a report
// spends fastest.
net::PoliteRules polite_rules();

} // namespace plovrin::sources::github
