#include <sources/github/contributions.hpp>
#include <sources/source.hpp>
#include <sources/toolkit/fields.hpp>

namespace plovrin::sources::github {

using nlohmann::json;

const char* const CONTRIBUTIONS_QUERY = "query($login: String!, $from: DateTime!, $to: DateTime!) {"
                                        " user(login: $login) {"
                                        " contributionsCollection(from: $from, to: $to) {"
                                        " commitContributionsByRepository(maxRepositories: 100) {"
                                        " repository { nameWithOwner url }"
                                        " contributions { totalCount }"
                                        " } } } }";

json contributions_variables(const std::string& login,
                             const std::string& from_iso,
                             const std::string& to_iso) {
  return {{"login", login}, {"from", from_iso}, {"to", to_iso}};
}

std::vector<json> contributed_repositories(const json& data) {
  const json none;
  const json& user = default_if_missing(data, "user", none);
  if (!user.is_object()) {
    throw UnexpectedResponse("the GraphQL answer holds no such user");
  }
  const json& by_repository = default_if_missing(
      object_member(user, "contributionsCollection"), "commitContributionsByRepository", none);
  if (!by_repository.is_array()) {
    throw UnexpectedResponse("expected a list of repositories in the GraphQL answer, got " +
                             std::string(by_repository.type_name()));
  }
  return by_repository.get<std::vector<json>>();
}

} // namespace plovrin::sources::github
