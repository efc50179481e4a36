#pragma once

#include <net/polite_rules.hpp>

namespace plovrin::sources::gitlab {

// Project look-ups (GET /projects/:id) are paced: GitLab.com refuses more than
// 400 a minute from one user, and a report may want hundreds.
net::PoliteRules polite_rules();

} // namespace plovrin::sources::gitlab
