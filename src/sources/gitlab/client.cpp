#include <net/json.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/toolkit/text.hpp>

#include <algorithm>
#include <charconv>

namespace plovrin::sources::gitlab {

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

// A decimal integer with an optional sign, blanks around it allowed;
// anything else means there is no next page.
std::optional<long long> page_number(const std::string& header) {
  std::string text = trim(header);
  if (!text.empty() && text.front() == '+') {
    text.erase(0, 1);
    if (!text.empty() && text.front() == '-') {
      return std::nullopt;
    }
  }
  long long number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return number;
}

} // namespace

net::Response GitLabSource::_get(const std::string& path, const net::Query& params) {
  return _client.get(path, params);
}

std::vector<nlohmann::json> GitLabSource::_paginate(const std::string& path,
                                                    const net::Query& params) {
  net::Query query = params;
  set_param(query, "per_page", "100");
  if (!has_param(query, "page")) {
    query.emplace_back("page", "1");
  }
  std::vector<nlohmann::json> items;
  for (int request = 0; request < MAX_PAGES; ++request) {
    const net::Response response = _get(path, query);
    nlohmann::json body = net::parse_json(response.body);
    if (!body.is_array()) {
      break;
    }
    for (auto& item : body) {
      items.push_back(std::move(item));
    }
    const auto next = response.headers.get("x-next-page");
    const auto page = next ? page_number(*next) : std::nullopt;
    if (!page) {
      break;
    }
    set_param(query, "page", std::to_string(*page));
  }
  return items;
}

} // namespace plovrin::sources::gitlab
