#pragma once

#include <sources/launchpad/client.hpp>

#include <vector>

namespace plovrin::sources::launchpad {

// The operations the report uses, on a person or on `git_repositories`.

// The merge proposals of `person`. The service knows no creation-date filter
// and ignores `created_since` and `created_before`, so they are applied here:
// a proposal is kept when its `date_created` lies in [created_since,
// created_before) or is missing.
std::vector<Entry>
getMergeProposals(WebService& lp, const Entry& person, const Arguments& arguments);

std::vector<Entry>
getRequestedReviews(WebService& lp, const Entry& person, const Arguments& arguments);

std::vector<Entry> searchTasks(WebService& lp, const Entry& person, const Arguments& arguments);

std::vector<Entry> getRepositories(WebService& lp, const Arguments& arguments);

} // namespace plovrin::sources::launchpad
