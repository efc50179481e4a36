#pragma once

#include <model/datetime.hpp>
#include <net/http_client.hpp>
#include <sources/gitlab/acts.hpp>
#include <sources/toolkit/token.hpp>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plovrin::sources::gitlab {

inline constexpr int MAX_PAGES = 10;
inline constexpr int PAGE_SIZE = 100;

// The items of a listing, and whether it was cut short: MAX_PAGES were read
// while the service still announced a next page.
struct Listing {
  std::vector<nlohmann::json> items;
  bool cut_short = false;
};

// A time as the REST API takes it in a query: whole seconds in UTC, a
// fraction dropped and never rounded up.
std::string iso_utc(DateTime dt);

// Requests to the REST API v4 of one instance, with the token as
// PRIVATE-TOKEN when there is one; an answer that refuses the token raises
// TokenRefused.
class Client {
public:
  Client(const std::string& base_url, const std::optional<FoundToken>& token);
  // Holds an open HTTP connection, which is neither copied nor moved.
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  net::Response get(const std::string& path, const net::Query& params = {});

  // The answers to these GETs, sent together, in order; each outcome's
  // failure is what `get` would raise for it.
  std::vector<net::Outcome> get_together(const std::vector<net::Request>& requests);

  // What a listing keeps of each item as its page is read.
  using Keep = nlohmann::json (*)(nlohmann::json item);

  // Every item of a listing (or what `keep` makes of it), following
  // X-Next-Page for at most MAX_PAGES requests of PAGE_SIZE items; a failure
  // on any page fails the whole listing. When the first page tells the
  // number of pages (X-Total-Pages), the others are asked for together.
  Listing paginate(const std::string& path, const net::Query& params = {}, Keep keep = nullptr);

  // The project with that id, asked for once per run, holding only what
  // entries read of it: `path_with_namespace` and `web_url`. A project that
  // cannot be read only costs its path and links, so it reads as an empty
  // object; when asking later might have read it, a warning says so (see
  // project_warning).
  const nlohmann::json& project(const nlohmann::json& project_id);

  // The warnings of the project look-ups that failed so far, once each;
  // they are handed over only once.
  std::vector<std::string> take_project_warnings() { return std::exchange(project_warnings_, {}); }
  // Reads the projects of these ids not read yet, together, so that
  // `project` finds them.
  void look_up_projects(const std::vector<nlohmann::json>& project_ids);

private:
  // The pages after `first_page` that its answer `first` announces
  // (X-Total-Pages), within MAX_PAGES of the listing, asked for together.
  std::map<long long, net::Outcome> announced_pages(const std::string& path,
                                                    const net::Query& query,
                                                    long long first_page,
                                                    const net::Response& first);

  TokenCheck checked_;
  net::HttpClient http_;
  // Keyed by the id as it goes into the request path.
  std::map<std::string, nlohmann::json> projects_;
  std::vector<std::string> project_warnings_;
};

// The web address of the target under its project's; empty when the target
// or its project does not tell.
std::string item_url(Client& client, const ActTarget& target);

// The web address of the merge request or issue an event is about; empty
// when the event or its project does not tell.
std::string event_target_url(Client& client, const nlohmann::json& event);

} // namespace plovrin::sources::gitlab
