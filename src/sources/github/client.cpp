#include <net/json.hpp>
#include <sources/github/client.hpp>
#include <sources/source.hpp>
#include <sources/toolkit/token.hpp>

#include <chrono>
#include <string_view>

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

} // namespace

net::HttpOptions client_options(const std::string& root, const std::optional<std::string>& token) {
  net::HttpOptions options;
  options.base_url = root;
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

Client::Client(const std::string& root, const std::optional<std::string>& token)
    : http_(client_options(root, token)) {}

SearchPage Client::search_issues(const std::string& query) {
  const net::Query params = {{"q", query}, {"per_page", std::string(PER_PAGE)}};
  json body = net::parse_json(http_.get("/search/issues", params).body);
  if (!body.is_object()) {
    throw UnexpectedResponse(std::string("expected a search result object, got ") +
                             body.type_name());
  }
  SearchPage page{json::array(), total_count(body)};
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
  return require_list(net::parse_json(http_.get(path, params).body), "repositories");
}

json Client::commits(const std::string& owner,
                     const std::string& repo,
                     const std::string& author,
                     const std::string& since_iso,
                     const std::string& until_iso) {
  const std::string path = "/repos/" + net::encode_path_segment(owner) + "/" +
                           net::encode_path_segment(repo) + "/commits";
  const net::Query params = {{"author", author},
                             {"since", since_iso},
                             {"until", until_iso},
                             {"per_page", std::string(PER_PAGE)}};
  return require_list(net::parse_json(http_.get(path, params).body), "commits");
}

} // namespace plovrin::sources::github
