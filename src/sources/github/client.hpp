#pragma once

#include <net/http_client.hpp>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace plovrin::sources::github {

// The settings of the one HTTP client of a run: the API root and the default
// headers (Accept, X-GitHub-Api-Version, User-Agent, and Authorization when
// there is a token). A token that a header cannot carry is refused with a
// message that does not show it.
net::HttpOptions client_options(const std::string& root, const std::optional<std::string>& token);

// What one search request gives: the hits of its only page (nothing when the
// service sends `items` as null) and how many the service counted in all
// (nothing when it does not say).
struct SearchPage {
  std::optional<nlohmann::json> items;
  std::optional<std::size_t> total_count;
};

// The requests of a report to the REST API, over one HTTP client so that they
// share a connection. Each reads the first page only; an answer that is not of
// the expected shape raises UnexpectedResponse.
class Client {
public:
  Client(const std::string& root, const std::optional<std::string>& token);
  // Holds an open HTTP connection, which is neither copied nor moved.
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // The first page of one issue and pull request search.
  SearchPage search_issues(const std::string& query);

  // The person's repositories, most recently updated first.
  nlohmann::json user_repos(const std::string& username);

  // The commits of `author` in one repository in [since_iso, until_iso].
  nlohmann::json commits(const std::string& owner,
                         const std::string& repo,
                         const std::string& author,
                         const std::string& since_iso,
                         const std::string& until_iso);

private:
  net::HttpClient http_;
};

} // namespace plovrin::sources::github
