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

// Every object of the collection `owner` links to as `{name}_link`, which
// the service always sends for such an owner: without it the answer is not
// what was asked for, so `what` (the owner without it) is reported.
std::vector<Resource> linked_collection(WebService& service,
                                        const Resource& owner,
                                        std::string_view name,
                                        const std::string& what) {
  const auto link = owner.link(name);
  if (!link) {
    throw UnexpectedResponse("the Launchpad web service sent " + what + ": " + owner.location());
  }
  return service.collection(*link);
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
  return linked_collection(service, bug, "messages_collection", "a bug without messages");
}

std::vector<Resource> get_ppas(WebService& service, const Resource& person) {
  return linked_collection(service, person, "ppas_collection", "a person without PPAs");
}

std::vector<Resource>
get_published_sources(WebService& service, const Resource& archive, const Arguments& arguments) {
  return service.call(archive, "getPublishedSources", arguments);
}

} // namespace plovrin::sources::launchpad
