#include <model/failure.hpp>
#include <net/json.hpp>
#include <net/url.hpp>
#include <sources/launchpad/client.hpp>
#include <sources/source.hpp>
#include <sources/toolkit/fields.hpp>

#include <set>

namespace plovrin::sources::launchpad {

namespace {

// The service refuses any page size above this.
constexpr const char* LARGEST_PAGE = "300";

bool is_date_time_argument(const std::string& name) {
  static const std::set<std::string> names{"created_since",
                                           "created_before",
                                           "modified_since",
                                           "modified_since_date",
                                           "created_since_date"};
  return names.contains(name);
}

// The service refuses date-times without an explicit zone ("Time not in
// UTC."), and every date-time of the program means UTC.
std::string with_utc_zone(const std::string& text) {
  const auto time = text.find_first_of("Tt ");
  if (time == std::string::npos) {
    return text;
  }
  const std::string_view clock = std::string_view(text).substr(time + 1);
  const bool zoned = clock.ends_with('Z') || clock.ends_with('z') ||
                     clock.find_first_of("+-") != std::string_view::npos;
  return zoned ? text : text + "+00:00";
}

std::string encode_argument(const std::string& name, const nlohmann::json& value) {
  if (value.is_string() && is_date_time_argument(name)) {
    return nlohmann::json(with_utc_zone(value.get<std::string>())).dump(-1, ' ', true);
  }
  return value.dump(-1, ' ', true);
}

UnexpectedResponse unexpected(const std::string& what) {
  return UnexpectedResponse("the Launchpad web service sent " + what);
}

} // namespace

WebService::WebService(ServiceRoot root, AccessToken access, Keep keep)
    : root_(std::move(root)), access_(std::move(access)),
      http_(net::HttpOptions{root_.versioned,
                             {{"Accept", "application/json"},
                              {"User-Agent", std::string("plovrin/") + PLOVRIN_VERSION}}}),
      keep_(keep) {}

nlohmann::json WebService::kept(nlohmann::json object) const {
  return keep_ ? keep_(std::move(object)) : object;
}

std::string WebService::checked(const std::string& url) const {
  // The signature must never travel to another host.
  if (!net::same_origin(url, root_.root)) {
    throw Failure("ForeignLink", "refusing to follow a link away from " + root_.root + ": " + url);
  }
  return url;
}

net::Response WebService::send(const std::string& url, const net::Query& query) {
  net::Request request;
  request.target = checked(url);
  request.query = query;
  request.headers = {{"Authorization", authorization_header(access_, nonces_)}};
  return http_.send(request);
}

std::optional<Resource> WebService::person(const std::string& name) {
  const std::string url = root_.versioned + "~" + net::encode_path_segment(name);
  const auto response = send(url, {});
  if (response.status == 404) {
    return std::nullopt;
  }
  net::require_success(response);
  return Resource(net::parse_json(response.body), url, *this);
}

Resource WebService::git_repositories() {
  return Resource(nlohmann::json::object(), root_.versioned + "+git", *this);
}

std::vector<Resource> WebService::call(const Resource& resource,
                                       const std::string& operation,
                                       const Arguments& arguments) {
  net::Query query{{"ws.op", operation}};
  for (const auto& [name, value] : arguments) {
    query.emplace_back(name, encode_argument(name, value));
  }
  query.emplace_back("ws.size", LARGEST_PAGE);
  return read_pages(resource.location(), std::move(query));
}

std::vector<Resource> WebService::collection(const std::string& url) {
  return read_pages(url, {{"ws.size", LARGEST_PAGE}});
}

std::vector<Resource> WebService::read_pages(std::string url, net::Query query) {
  std::vector<Resource> entries;
  std::set<std::string> visited;
  for (;;) {
    auto page = net::parse_json(net::require_success(send(url, query)).body);
    if (!page.is_object() || !page.contains("entries") || !page["entries"].is_array()) {
      throw unexpected("a collection page without entries");
    }
    for (auto& item : page["entries"]) {
      std::string location = text_field(item, "self_link").value_or("");
      entries.emplace_back(kept(std::move(item)), std::move(location), *this);
    }
    const auto next = page.find("next_collection_link");
    if (next == page.end() || next->is_null()) {
      return entries;
    }
    if (!next->is_string() || !visited.insert(next->get<std::string>()).second) {
      throw unexpected("a next page link that is not a new address");
    }
    // The link already holds every parameter of the query.
    url = next->get<std::string>();
    query.clear();
  }
}

Resource WebService::fetch(const std::string& url) {
  auto cached = objects_.find(url);
  if (cached == objects_.end()) {
    const auto response = net::require_success(send(url, {}));
    cached =
        objects_
            .emplace(url,
                     std::make_shared<const nlohmann::json>(kept(net::parse_json(response.body))))
            .first;
  }
  return Resource(cached->second, url, *this);
}

} // namespace plovrin::sources::launchpad
