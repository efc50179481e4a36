#include <sources/launchpad/operations.hpp>
#include <sources/toolkit/dates.hpp>

#include <algorithm>

namespace plovrin::sources::launchpad {

namespace {

OptionalDateTime argument_time(const Arguments& arguments, std::string_view name) {
  const auto found = std::find_if(
      arguments.begin(), arguments.end(), [&](const auto& item) { return item.first == name; });
  return found == arguments.end() ? std::nullopt : parse_json_timestamp(found->second);
}

} // namespace

std::vector<Entry>
getMergeProposals(WebService& lp, const Entry& person, const Arguments& arguments) {
  auto proposals = lp.call(person, "getMergeProposals", arguments);
  const auto since = argument_time(arguments, "created_since");
  const auto before = argument_time(arguments, "created_before");
  std::erase_if(proposals, [&](const Entry& proposal) {
    const auto created = proposal.attribute("date_created");
    if (!created || !std::holds_alternative<DateTime>(created->content)) {
      return false;
    }
    const DateTime when = std::get<DateTime>(created->content);
    return (since && when < *since) || (before && when >= *before);
  });
  return proposals;
}

std::vector<Entry>
getRequestedReviews(WebService& lp, const Entry& person, const Arguments& arguments) {
  return lp.call(person, "getRequestedReviews", arguments);
}

std::vector<Entry> searchTasks(WebService& lp, const Entry& person, const Arguments& arguments) {
  return lp.call(person, "searchTasks", arguments);
}

std::vector<Entry> getRepositories(WebService& lp, const Arguments& arguments) {
  return lp.call(lp.git_repositories(), "getRepositories", arguments);
}

} // namespace plovrin::sources::launchpad
