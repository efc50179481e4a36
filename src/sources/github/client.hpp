#pragma once

#include <model/datetime.hpp>
#include <model/failure.hpp>
#include <net/http_client.hpp>
#include <sources/toolkit/token.hpp>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // The service ran out of time and says the hits may not be all.
  bool incomplete = false;
};

// GitHub cannot search the user a query names (HTTP 422 "The listed users
// and repositories cannot be searched…"): there is no such user.
class UnsearchableUser : public Failure {
public:
  explicit UnsearchableUser(const std::string& message) : Failure("UnsearchableUser", message) {}
};

// Where the GraphQL API of the server behind the REST root `root` answers:
// https://HOST/api/graphql for a GitHub Enterprise Server root
// https://HOST/api/v3, ROOT/graphql for any other (api.github.com).
std::string graphql_address(std::string_view root);

// The person's public event stream holds this many pages of
// EVENTS_PER_PAGE events at most.
inline constexpr int MAX_EVENT_PAGES = 3;
inline constexpr std::size_t EVENTS_PER_PAGE = 100;

// The events one reading of the stream gave, newest first, and why it
// stopped.
struct EventListing {
  std::vector<nlohmann::json> events{};
  // Some event is older than the start asked for, so the listing holds every
  // event the stream keeps from that start on.
  bool passed_start = false;
  // A page came back short: the stream holds nothing older.
  bool exhausted = false;
  // The oldest time among the events, when any has one.
  OptionalDateTime oldest{};
};

// A repository as its owner and name.
struct RepositoryName {
  std::string owner{};
  std::string name{};
};

// The commits one repository listed, or the failure that listing raised.
struct CommitListing {
  // Empty until the listing is read, so that making one builds no document.
  std::optional<nlohmann::json> commits{};
  std::exception_ptr failure{};

  // The commits; the failure raised again when there is one.
  nlohmann::json take();
};

// The requests of a report to the REST and GraphQL APIs, over one HTTP client
// so that they share a connection. Each REST request but the event stream
// reads the first page only; an answer that is not of the expected shape
// raises UnexpectedResponse, and an answer that refuses the token raises
// TokenRefused.
class Client {
public:
  Client(const std::string& root, const std::optional<FoundToken>& token);
  // Holds an open HTTP connection, which is neither copied nor moved.
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // The first page of one issue and pull request search; UnsearchableUser
  // when the user it names does not exist.
  SearchPage search_issues(const std::string& query);

  // The person's repositories, most recently updated first.
  nlohmann::json user_repos(const std::string& username);

  // The commits of `author` in [since_iso, until_iso] in each of `repos`
  // ("owner/name"), asked for together, in the order of `repos`.
  std::vector<CommitListing> commits(const std::vector<RepositoryName>& repos,
                                     const std::string& author,
                                     const std::string& since_iso,
                                     const std::string& until_iso);

  // The person's public events, page after page, until a page holds an event
  // older than `start`, a page comes back short or MAX_EVENT_PAGES were
  // read. A failure on any page fails the whole listing.
  EventListing user_events(const std::string& username, DateTime start);

  // The `data` of a GraphQL query; an answer with `errors` raises
  // UnexpectedResponse with the first message.
  nlohmann::json graphql(const std::string& query, const nlohmann::json& variables);

private:
  // The answer to a GET with a status in 200-299.
  net::Response get(const std::string& path, const net::Query& params);

  TokenCheck checked_;
  net::HttpClient http_;
  std::string graphql_address_;
};

} // namespace plovrin::sources::github
