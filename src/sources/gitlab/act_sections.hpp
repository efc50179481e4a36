#pragma once

#include <model/activity_entry.hpp>
#include <model/datetime.hpp>
#include <sources/gitlab/acts.hpp>
#include <sources/gitlab/client.hpp>
#include <sources/toolkit/guard.hpp>

#include <nlohmann/json.hpp>

#include <vector>

namespace plovrin::sources::gitlab {

struct ActSections {
  std::vector<ActivityEntry> comments;
  std::vector<ActivityEntry> merged;
  std::vector<ActivityEntry> closed;
};

// The entries of the acts done in the window, newest first: one per item
// commented on, with the number of comments; one per merge request merged,
// by the person ("merged") or, among `authored` (the person's own, as listed),
// by anyone in the window ("authored"); one per item closed. Acts of sections
// not chosen are expected to be left out of `acts`, so that their projects and
// titles are never read; `authored` costs no request.
ActSections act_sections(Client& client,
                         Guard& guard,
                         const std::vector<Act>& acts,
                         const std::vector<nlohmann::json>& authored,
                         DateTime since,
                         DateTime until);

} // namespace plovrin::sources::gitlab
