#include <net/json.hpp>
#include <sources/github/client.hpp>
#include <sources/github/polite_rules.hpp>
#include <sources/source.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/token.hpp>
#include <util/text.hpp>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

namespace plovrin::sources::github {

using nlohmann::json;

namespace {

constexpr std::string_view PER_PAGE = "100";

// Elements that are not objects are left to the caller, which skips them
// with a warning and keeps the rest.
json require_list(json value, std::string_view what) {
  if (!value.is_array()) {
    throw UnexpectedResponse("expected a list of " + std::string(what) + ", got " +
                             value.type_name());
  }
  return value;
}

// The `total_count` of a search answer, when it is a count.
std::optional<std::size_t> total_count(const json& body) {
  const auto count = body.find("total_count");
  if (count == body.end() || !count->is_number_unsigned()) {
    return std::nullopt;
  }
  return count->get<std::size_t>();
}

// Whether a refused search says that the user it names cannot be searched,
// in its message or in one of its errors' (GitHub uses the latter).
bool names_unsearchable_user(const net::Response& response) {
  if (response.status != 422) {
    return false;
  }
  const json body = json::parse(response.body, nullptr, false);
  constexpr std::string_view gone = "cannot be searched either because the resources do not exist";
  const auto says_so = [&](const json& object) {
    return text_field(object, "message").value_or("").find(gone) != std::string::npos;
  };
  if (!body.is_object()) {
    return false;
  }
  const auto errors = body.find("errors");
  return says_so(body) || (errors != body.end() && errors->is_array() &&
                           std::any_of(errors->begin(), errors->end(), [&](const json& error) {
                             return error.is_object() && says_so(error);
                           }));
}

// The first message of a GraphQL `errors` list, which says what went wrong
// with the whole query.
std::string graphql_failure(const json& errors) {
  const json& first = errors.is_array() && !errors.empty() ? errors.front() : json::object();
  return text_field(first, "message").value_or("the GraphQL answer holds errors");
}

} // namespace

std::string graphql_address(std::string_view root) {
  // GitHub Enterprise Server answers REST under /api/v3 and GraphQL beside it.
  constexpr std::string_view rest_suffix = "/api/v3";
  if (root.ends_with(rest_suffix)) {
    root.remove_suffix(rest_suffix.size());
    return std::string(root) + "/api/graphql";
  }
  return std::string(root) + "/graphql";
}

net::HttpOptions client_options(const std::string& root, const std::optional<std::string>& token) {
  net::HttpOptions options;
  options.base_url = root;
  options.polite = polite_rules();
  options.default_headers = {
      {"Accept", "application/vnd.github+json"},
      {"X-GitHub-Api-Version", "2022-11-28"},
      {"User-Agent", "plovrin"},
  };
  if (token && !token->empty()) {
    require_sendable_token(*token, "GitHub");
    options.default_headers.emplace_back("Authorization", "Bearer " + *token);
  }
  return options;
}

Client::Client(const std::string& root, const std::optional<FoundToken>& token)
    : checked_("GitHub", token),
      http_(client_options(root, token ? std::optional<std::string>(token->value) : std::nullopt)),
      graphql_address_(graphql_address(root)) {}

net::Response Client::get(const std::string& path, const net::Query& params) {
  return checked_([&] { return http_.get(path, params); });
}

SearchPage Client::search_issues(const std::string& query) {
  net::Request request;
  request.target = "/search/issues";
  request.query = {{"q", query}, {"per_page", std::string(PER_PAGE)}};
  const net::Response response = http_.send(request);
  if (names_unsearchable_user(response)) {
    throw UnsearchableUser("GitHub cannot search the user named in " + util::quoted(query));
  }
  checked_([&]() -> const net::Response& { return net::require_success(response); });
  json body = net::parse_json(response.body);
  if (!body.is_object()) {
    throw UnexpectedResponse(std::string("expected a search result object, got ") +
                             body.type_name());
  }
  const auto incomplete = body.find("incomplete_results");
  SearchPage page{
      json::array(), total_count(body), incomplete != body.end() && *incomplete == true};
  const auto items = body.find("items");
  if (items != body.end()) {
    page.items = items->is_null()
                     ? std::nullopt
                     : std::optional<json>(require_list(std::move(*items), "search hits"));
  }
  return page;
}

json Client::user_repos(const std::string& username) {
  const std::string path = "/users/" + net::encode_path_segment(username) + "/repos";
  const net::Query params = {{"sort", "updated"}, {"per_page", std::string(PER_PAGE)}};
  return require_list(net::parse_json(get(path, params).body), "repositories");
}

json CommitListing::take() {
  if (failure) {
    std::rethrow_exception(failure);
  }
  return commits ? std::move(*commits) : json::array();
}

std::vector<CommitListing> Client::commits(const std::vector<RepositoryName>& repos,
                                           const std::string& author,
                                           const std::string& since_iso,
                                           const std::string& until_iso) {
  std::vector<net::Request> requests;
  for (const RepositoryName& repo : repos) {
    net::Request request;
    request.target = "/repos/" + net::encode_path_segment(repo.owner) + "/" +
                     net::encode_path_segment(repo.name) + "/commits";
    request.query = {{"author", author},
                     {"since", since_iso},
                     {"until", until_iso},
                     {"per_page", std::string(PER_PAGE)}};
    requests.push_back(std::move(request));
  }
  std::vector<net::Outcome> outcomes = http_.send_together(requests);
  std::vector<CommitListing> listings(outcomes.size());
  for (std::size_t index = 0; index < outcomes.size(); ++index) {
    try {
      const net::Response response = checked_([&] {
        net::Response answer = outcomes[index].take();
        net::require_success(answer);
        return answer;
      });
      listings[index].commits = require_list(net::parse_json(response.body), "commits");
    } catch (const Failure&) {
      listings[index].failure = std::current_exception();
    }
  }
  return listings;
}

EventListing Client::user_events(const std::string& username, DateTime start) {
  const std::string path = "/users/" + net::encode_path_segment(username) + "/events";
  EventListing listing;
  for (int page = 1; page <= MAX_EVENT_PAGES; ++page) {
    const net::Query params = {{"per_page", std::to_string(EVENTS_PER_PAGE)},
                               {"page", std::to_string(page)}};
    json events = require_list(net::parse_json(get(path, params).body), "events");
    for (json& event : events) {
      if (const OptionalDateTime at = date_field(event, "created_at")) {
        listing.oldest = listing.oldest ? std::min(*listing.oldest, *at) : *at;
        listing.passed_start = listing.passed_start || *at < start;
      }
      listing.events.push_back(std::move(event));
    }
    if (events.size() < EVENTS_PER_PAGE) {
      listing.exhausted = true;
      break;
    }
    if (listing.passed_start) {
      break;
    }
  }
  return listing;
}

json Client::graphql(const std::string& query, const json& variables) {
  const json request = {{"query", query}, {"variables", variables}};
  json body = net::parse_json(
      checked_([&] {
        return http_.post(graphql_address_, request.dump(), {{"Content-Type", "application/json"}});
      }).body);
  if (!body.is_object()) {
    throw UnexpectedResponse(std::string("expected a GraphQL answer object, got ") +
                             body.type_name());
  }
  if (const auto errors = body.find("errors"); errors != body.end() && !is_empty_value(*errors)) {
    throw UnexpectedResponse(graphql_failure(*errors));
  }
  const auto data = body.find("data");
  if (data == body.end() || !data->is_object()) {
    throw UnexpectedResponse("the GraphQL answer holds no data");
  }
  return std::move(*data);
}

} // namespace plovrin::sources::github
