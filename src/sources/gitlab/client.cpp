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

std::string param_value(const net::Query& query, const std::string& name) {
  const auto found = std::find_if(
      query.begin(), query.end(), [&](const auto& param) { return param.first == name; });
  return found == query.end() ? std::string() : found->second;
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
  net::Request request;
  request.target = path;
  request.query = params;
  return get_together({request}).front().take();
}

std::vector<net::Outcome> Client::get_together(const std::vector<net::Request>& requests) {
  std::vector<net::Outcome> outcomes = http_.send_together(requests);
  for (net::Outcome& outcome : outcomes) {
    try {
      outcome.response = checked_([&] {
        net::Response response = outcome.take();
        net::require_success(response);
        return response;
      });
    } catch (const Failure&) {
      outcome.failure = std::current_exception();
    }
  }
  return outcomes;
}

std::map<long long, net::Outcome> Client::announced_pages(const std::string& path,
                                                          const net::Query& query,
                                                          long long first_page,
                                                          const net::Response& first) {
  const auto total = first.headers.get("x-total-pages");
  const auto pages = total ? util::parse_integer(*total) : std::nullopt;
  if (!pages || !first.headers.get("x-next-page")) {
    return {};
  }
  std::vector<net::Request> requests;
  const long long last = std::min<long long>(*pages, first_page + MAX_PAGES - 1);
  for (long long page = first_page + 1; page <= last; ++page) {
    net::Request request;
    request.target = path;
    request.query = query;
    set_param(request.query, "page", std::to_string(page));
    requests.push_back(std::move(request));
  }
  std::vector<net::Outcome> outcomes = get_together(requests);
  std::map<long long, net::Outcome> announced;
  for (std::size_t index = 0; index < outcomes.size(); ++index) {
    announced.emplace(first_page + 1 + static_cast<long long>(index), std::move(outcomes[index]));
  }
  return announced;
}

Listing Client::paginate(const std::string& path, const net::Query& params, Keep keep) {
  net::Query query = params;
  set_param(query, "per_page", std::to_string(PAGE_SIZE));
  if (!has_param(query, "page")) {
    query.emplace_back("page", "1");
  }
  Listing listing;
  // The pages the first answer announced, asked for together; a next page
  // among them needs no request of its own.
  std::map<long long, net::Outcome> announced;
  for (int request = 0; request < MAX_PAGES; ++request) {
    const auto asked_page = util::parse_integer(param_value(query, "page"));
    const auto found = asked_page ? announced.find(*asked_page) : announced.end();
    const net::Response response =
        found != announced.end() ? found->second.take() : get(path, query);
    if (request == 0 && asked_page) {
      announced = announced_pages(path, query, *asked_page, response);
    }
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
  look_up_projects({project_id});
  return projects_.at(display(project_id));
}

void Client::look_up_projects(const std::vector<json>& project_ids) {
  std::vector<std::string> ids;
  std::vector<net::Request> requests;
  for (const json& project_id : project_ids) {
    std::string id = display(project_id);
    if (projects_.contains(id) || std::find(ids.begin(), ids.end(), id) != ids.end()) {
      continue;
    }
    net::Request request;
    request.target = "/projects/" + net::encode_path_segment(id);
    requests.push_back(std::move(request));
    ids.push_back(std::move(id));
  }
  std::vector<net::Outcome> outcomes = get_together(requests);
  for (std::size_t index = 0; index < ids.size(); ++index) {
    json project = json::object();
    try {
      project = picked_members(net::parse_json(outcomes[index].take().body),
                               {"path_with_namespace", "web_url"});
    } catch (const Failure& failure) {
      project = json::object();
      if (auto warning = project_warning(ids[index], failure)) {
        project_warnings_.push_back(std::move(*warning));
      }
    }
    projects_.emplace(std::move(ids[index]), std::move(project));
  }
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
