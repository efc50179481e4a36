#include <sources/launchpad/operations.hpp>
#include <sources/source.hpp>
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

std::vector<Resource>
get_merge_proposals(WebService& service, const Resource& person, const Arguments& arguments) {
  auto proposals = service.call(person, "getMergeProposals", arguments);
  const auto since = argument_time(arguments, "created_since");
  const auto before = argument_time(arguments, "created_before");
  std::erase_if(proposals, [&](const Resource& proposal) {
    const auto created = proposal.attribute("date_created");
    if (!created || !std::holds_alternative<DateTime>(created->content)) {
      return false;
    }
    const DateTime when = std::get<DateTime>(created->content);
    return (since && when < *since) || (before && when >= *before);
  });
  return proposals;
}

std::vector<Resource>
get_requested_reviews(WebService& service, const Resource& person, const Arguments& arguments) {
  return service.call(person, "getRequestedReviews", arguments);
}

std::vector<Resource>
search_tasks(WebService& service, const Resource& person, const Arguments& arguments) {
  return service.call(person, "searchTasks", arguments);
}

std::vector<Resource> get_repositories(WebService& service, const Arguments& arguments) {
  return service.call(service.git_repositories(), "getRepositories", arguments);
}

std::vector<Resource> get_messages(WebService& service, const Resource& bug) {
  const auto messages = bug.link("messages_collection");
  if (!messages) {
    throw UnexpectedResponse("the Launchpad web service sent a bug without messages: " +
                             bug.location());
  }
  return service.collection(*messages);
}

} // namespace plovrin::sources::launchpad
