#include <net/http_client.hpp>
#include <sources/gitlab/polite_rules.hpp>

#include <string_view>

namespace plovrin::sources::gitlab {

namespace {

// A few under the service's 400, for requests that arrive later than they
// were sent and so fall in the service's next minute.
constexpr std::size_t PROJECT_LOOKUPS_PER_MINUTE = 390;

bool is_project_lookup(const net::Request& request) {
  constexpr std::string_view prefix = "/projects/";
  const std::string_view target = request.target;
  return request.method == "GET" && target.starts_with(prefix) && target.size() > prefix.size() &&
         target.find('/', prefix.size()) == std::string_view::npos;
}

} // namespace

net::PoliteRules polite_rules() {
  return net::PoliteRules{.paced = is_project_lookup,
                          .paced_count = PROJECT_LOOKUPS_PER_MINUTE,
                          .paced_period = std::chrono::minutes(1)};
}

} // namespace plovrin::sources::gitlab
