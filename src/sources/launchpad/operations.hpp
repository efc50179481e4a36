#pragma once

#include <sources/launchpad/client.hpp>

#include <vector>

namespace plovrin::sources::launchpad {

// The operations the report uses, on a person or on `git_repositories`.

// The merge proposals of `person`. The service knows no creation-date filter
// and ignores `created_since` and `created_before`, so they are applied here:
// a proposal is kept when its `date_created` lies in [created_since,
// created_before) or is missing.
std::vector<Resource>
get_merge_proposals(WebService& service, const Resource& person, const Arguments& arguments);

std::vector<Resource>
get_requested_reviews(WebService& service, const Resource& person, const Arguments& arguments);

std::vector<Resource>
search_tasks(WebService& service, const Resource& person, const Arguments& arguments);

std::vector<Resource> get_repositories(WebService& service, const Arguments& arguments);

// Every message of `bug`, the description first, read through its
// `messages_collection_link`; UnexpectedResponse when the bug has none.
std::vector<Resource> get_messages(WebService& service, const Resource& bug);

// Every PPA of `person`, read through its `ppas_collection_link`;
// UnexpectedResponse when the person has none.
std::vector<Resource> get_ppas(WebService& service, const Resource& person);

std::vector<Resource>
get_published_sources(WebService& service, const Resource& archive, const Arguments& arguments);

} // namespace plovrin::sources::launchpad
