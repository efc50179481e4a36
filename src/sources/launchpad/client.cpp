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

net::Query operation_query(const std::string& operation, const Arguments& arguments) {
  net::Query query{{"ws.op", operation}};
  for (const auto& [name, value] : arguments) {
    query.emplace_back(name, encode_argument(name, value));
  }
  query.emplace_back("ws.size", LARGEST_PAGE);
  return query;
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

net::Request WebService::signed_request(const std::string& url, const net::Query& query) {
  net::Request request;
  request.target = checked(url);
  request.query = query;
  request.headers = {{"Authorization", authorization_header(access_, nonces_)}};
  return request;
}

net::Response WebService::send(const std::string& url, const net::Query& query) {
  return http_.send(signed_request(url, query));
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
  return listed({resource.location(), operation_query(operation, arguments)});
}

void WebService::calls_ahead(const std::vector<Resource>& resources,
                             const std::string& operation,
                             const Arguments& arguments) {
  std::vector<Listing> listings;
  listings.reserve(resources.size());
  for (const Resource& resource : resources) {
    listings.push_back({resource.location(), operation_query(operation, arguments)});
  }
  read_listings_ahead(listings);
}

void WebService::collections_ahead(const std::vector<std::string>& urls) {
  std::vector<Listing> listings;
  listings.reserve(urls.size());
  for (const std::string& url : urls) {
    listings.push_back({url, {{"ws.size", LARGEST_PAGE}}});
  }
  read_listings_ahead(listings);
}

void WebService::read_listings_ahead(std::vector<Listing> listings) {
  std::vector<std::string> keys;
  std::erase_if(listings, [&](const Listing& listing) {
    std::string key = listing_key(listing);
    if (collections_ahead_.contains(key) ||
        std::find(keys.begin(), keys.end(), key) != keys.end()) {
      return true;
    }
    keys.push_back(std::move(key));
    return false;
  });
  std::vector<Read> reads = read_pages(listings);
  for (std::size_t index = 0; index < reads.size(); ++index) {
    collections_ahead_.emplace(std::move(keys[index]), std::move(reads[index]));
  }
}

std::vector<Resource> WebService::collection(const std::string& url) {
  return listed({url, {{"ws.size", LARGEST_PAGE}}});
}

std::vector<Resource> WebService::listed(const Listing& listing) {
  Read read;
  if (const auto ahead = collections_ahead_.find(listing_key(listing));
      ahead != collections_ahead_.end()) {
    read = std::move(ahead->second);
    collections_ahead_.erase(ahead);
  } else {
    read = std::move(read_pages({listing}).front());
  }
  if (read.failure) {
    std::rethrow_exception(read.failure);
  }
  return std::move(read.entries);
}

namespace {

// A collection being read: what it has so far, and the pages to ask for next.
struct PageChain {
  std::vector<Resource> entries{};
  std::exception_ptr failure{};
  std::set<std::string> visited{};
  std::vector<std::string> next_pages{};
};

// The pages that `first` (a collection's first page) announces after it,
// each as the service would link to it: `next`, its next page's link,
// with its offset ("ws.start", and "memo" when that is the same offset)
// moved on by the page's size, up to `total_size`. Nothing but the next link
// when the page does not say so much.
std::vector<std::string> announced_pages(const nlohmann::json& first, const std::string& next) {
  const auto total = whole_number(default_if_missing(first, "total_size", nullptr));
  const auto start = whole_number(default_if_missing(first, "start", 0));
  const auto size = static_cast<long long>(first["entries"].size());
  const auto query_at = next.find('?');
  if (!total || !start || size == 0 || query_at == std::string::npos) {
    return {next};
  }
  const long long from = *start + size;
  const std::string offset = std::to_string(from);
  std::vector<std::string> params;
  std::string_view query = std::string_view(next).substr(query_at + 1);
  bool moves = false;
  while (!query.empty()) {
    const auto end = std::min(query.find('&'), query.size());
    params.emplace_back(query.substr(0, end));
    query.remove_prefix(std::min(end + 1, query.size()));
    if (params.back() == "ws.start=" + offset) {
      moves = true;
    } else if (params.back().starts_with("memo=") && params.back() != "memo=" + offset) {
      // A memo that is no offset cannot be moved on.
      return {next};
    }
  }
  if (!moves) {
    return {next};
  }
  std::vector<std::string> pages;
  for (long long at = from; at < *total; at += size) {
    std::string page = next.substr(0, query_at + 1);
    for (std::size_t index = 0; index < params.size(); ++index) {
      const bool offset_param =
          params[index] == "ws.start=" + offset || params[index] == "memo=" + offset;
      page +=
          (index == 0 ? "" : "&") +
          (offset_param ? params[index].substr(0, params[index].find('=') + 1) + std::to_string(at)
                        : params[index]);
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

} // namespace

std::vector<WebService::Read> WebService::read_pages(const std::vector<Listing>& listings) {
  std::vector<PageChain> chains(listings.size());
  for (bool first = true;; first = false) {
    std::vector<net::Request> requests;
    for (std::size_t index = 0; index < chains.size(); ++index) {
      PageChain& chain = chains[index];
      if (first) {
        try {
          requests.push_back(signed_request(listings[index].url, listings[index].query));
        } catch (const Failure&) {
          chain.failure = std::current_exception();
        }
      }
      for (const std::string& page : chain.next_pages) {
        requests.push_back(signed_request(page, {}));
      }
    }
    if (requests.empty()) {
      break;
    }
    std::vector<net::Outcome> outcomes = http_.send_together(requests);
    auto outcome = outcomes.begin();
    for (PageChain& chain : chains) {
      // The pages asked for, in order; the first page stands as "".
      std::vector<std::string> asked = std::move(chain.next_pages);
      if (first && !chain.failure) {
        asked.insert(asked.begin(), std::string());
      }
      chain.next_pages.clear();
      // The page the last one read links to: the first of those asked for.
      std::optional<std::string> next = asked.empty() ? std::nullopt : std::optional(asked.front());
      for (const std::string& page_url : asked) {
        net::Outcome& answer = *outcome++;
        // A page the pages read so far do not lead to is left unread.
        if (chain.failure || next != page_url) {
          continue;
        }
        try {
          auto page = net::parse_json(net::require_success(answer.take()).body);
          if (!page.is_object() || !page.contains("entries") || !page["entries"].is_array()) {
            throw unexpected("a collection page without entries");
          }
          for (auto& item : page["entries"]) {
            std::string location = text_field(item, "self_link").value_or("");
            chain.entries.emplace_back(kept(std::move(item)), std::move(location), *this);
          }
          // The last page: any page asked for after it is left unread.
          next.reset();
          const auto link = page.find("next_collection_link");
          if (link == page.end() || link->is_null()) {
            continue;
          }
          if (!link->is_string() || !chain.visited.insert(link->get<std::string>()).second) {
            throw unexpected("a next page link that is not a new address");
          }
          // The link already holds every parameter of the query.
          next = checked(link->get<std::string>());
          if (first) {
            chain.next_pages = announced_pages(page, *next);
          }
        } catch (const Failure&) {
          chain.failure = std::current_exception();
        }
      }
      if (!chain.failure && next && chain.next_pages.empty()) {
        chain.next_pages = {*next};
      }
    }
  }
  std::vector<Read> reads;
  reads.reserve(chains.size());
  for (PageChain& chain : chains) {
    reads.push_back(Read{std::move(chain.entries), chain.failure});
  }
  return reads;
}

std::string WebService::listing_key(const Listing& listing) {
  std::string key = listing.url;
  for (const auto& [name, value] : listing.query) {
    key.append("\n").append(name).append("=").append(value);
  }
  return key;
}

Resource WebService::fetch(const std::string& url) {
  if (const auto failed = failed_objects_.find(url); failed != failed_objects_.end()) {
    const std::exception_ptr failure = failed->second;
    failed_objects_.erase(failed);
    std::rethrow_exception(failure);
  }
  auto cached = objects_.find(url);
  if (cached == objects_.end()) {
    const auto response = net::require_success(send(url, {}));
    cached = remember(url, response);
  }
  return Resource(cached->second, url, *this);
}

WebService::Objects::iterator WebService::remember(const std::string& url,
                                                   const net::Response& response) {
  return objects_
      .emplace(url, std::make_shared<const nlohmann::json>(kept(net::parse_json(response.body))))
      .first;
}

void WebService::read_ahead(const std::vector<std::string>& urls) {
  std::vector<std::string> wanted;
  std::vector<net::Request> requests;
  for (const std::string& url : urls) {
    if (objects_.contains(url) || failed_objects_.contains(url) ||
        std::find(wanted.begin(), wanted.end(), url) != wanted.end() ||
        !net::same_origin(url, root_.root)) {
      // A link away from the service is refused by `fetch` itself.
      continue;
    }
    requests.push_back(signed_request(url, {}));
    wanted.push_back(url);
  }
  std::vector<net::Outcome> outcomes = http_.send_together(requests);
  for (std::size_t index = 0; index < wanted.size(); ++index) {
    try {
      remember(wanted[index], net::require_success(outcomes[index].take()));
    } catch (const Failure&) {
      failed_objects_.emplace(wanted[index], std::current_exception());
    }
  }
}

std::optional<Resource> WebService::already_read(const std::string& url) {
  const auto cached = objects_.find(url);
  if (cached == objects_.end()) {
    return std::nullopt;
  }
  return Resource(cached->second, url, *this);
}

} // namespace plovrin::sources::launchpad
