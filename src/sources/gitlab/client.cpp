#include <model/failure.hpp>
#include <net/json.hpp>
#include <sources/gitlab/client.hpp>
#include <sources/gitlab/polite_rules.hpp>
#include <sources/gitlab/project_warning.hpp>
#include <sources/toolkit/fields.hpp>
#include <sources/toolkit/token.hpp>
#include <util/text.hpp>

#include <algorithm>
#include <chrono>
#include <utility>

namespace plovrin::sources::gitlab {

using nlohmann::json;

namespace {

// Sets `name` in place when the query has it, otherwise appends it.
void set_param(net::Query& query, const std::string& name, const std::string& value) {
  const auto found = std::find_if(
      query.begin(), query.end(), [&](const auto& param) { return param.first == name; });
  if (found != query.end()) {
    found->second = value;
  } else {
    query.emplace_back(name, value);
  }
}

bool has_param(const net::Query& query, const std::string& name) {
  return std::any_of(
      query.begin(), query.end(), [&](const auto& param) { return param.first == name; });
}

net::HttpOptions client_options(const std::string& base_url,
                                const std::optional<FoundToken>& token) {
  net::HttpOptions options;
  options.base_url = base_url + "/api/v4";
  options.default_headers = {{"Accept", "application/json"}};
  options.polite = polite_rules();
  if (token) {
    require_sendable_token(token->value, "GitLab");
    options.default_headers.emplace_back("PRIVATE-TOKEN", token->value);
  }
  return options;
}

} // namespace

std::string iso_utc(DateTime dt) {
  return iso_text(std::chrono::floor<std::chrono::seconds>(dt)) + "Z";
}

Client::Client(const std::string& base_url, const std::optional<FoundToken>& token)
    : checked_("GitLab", token), http_(client_options(base_url, token)) {}

net::Response Client::get(const std::string& path, const net::Query& params) {
  return checked_([&] { return http_.get(path, params); });
}

Listing Client::paginate(const std::string& path, const net::Query& params, Keep keep) {
  net::Query query = params;
  set_param(query, "per_page", std::to_string(PAGE_SIZE));
  if (!has_param(query, "page")) {
    query.emplace_back("page", "1");
  }
  Listing listing;
  for (int request = 0; request < MAX_PAGES; ++request) {
    const net::Response response = get(path, query);
    json body = net::parse_json(response.body);
    if (!body.is_array()) {
      break;
    }
    for (auto& item : body) {
      listing.items.push_back(keep ? keep(std::move(item)) : std::move(item));
    }
    const auto next = response.headers.get("x-next-page");
    const auto page = next ? util::parse_integer(*next) : std::nullopt;
    if (!page) {
      break;
    }
    listing.cut_short = request + 1 == MAX_PAGES;
    set_param(query, "page", std::to_string(*page));
  }
  return listing;
}

const json& Client::project(const json& project_id) {
  const std::string id = display(project_id);
  if (const auto cached = projects_.find(id); cached != projects_.end()) {
    return cached->second;
  }
  json project = json::object();
  try {
    project = picked_members(net::parse_json(get("/projects/" + net::encode_path_segment(id)).body),
                             {"path_with_namespace", "web_url"});
  } catch (const Failure& failure) {
    project = json::object();
    if (auto warning = project_warning(id, failure)) {
      project_warnings_.push_back(std::move(*warning));
    }
  }
  return projects_.emplace(id, std::move(project)).first->second;
}

std::string item_url(Client& client, const ActTarget& target) {
  const std::string slug = item_slug(target.type);
  const std::string web_url =
      is_empty_value(target.project_id)
          ? std::string()
          : display(default_if_missing(client.project(target.project_id), "web_url", ""));
  const std::string id = target.iid ? std::to_string(*target.iid) : target.sha;
  if (web_url.empty() || slug.empty() || id.empty()) {
    return "";
  }
  return web_url + "/-/" + slug + "/" + id;
}

std::string event_target_url(Client& client, const json& event) {
  const std::string type = text_field(event, "target_type").value_or("");
  return item_url(client,
                  ActTarget{.project_id = default_if_missing(event, "project_id", nullptr),
                            .type = type == "Commit" ? "" : type,
                            .iid = number_field(event, "target_iid")});
}

} // namespace plovrin::sources::gitlab
