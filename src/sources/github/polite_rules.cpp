#include <net/http_client.hpp>
#include <sources/github/polite_rules.hpp>

namespace plovrin::sources::github {

namespace {

bool is_search(const net::Request& request) { return request.target.starts_with("/search/"); }

} // namespace

net::PoliteRules polite_rules() { return net::PoliteRules{.one_at_a_time = is_search}; }

} // namespace plovrin::sources::github
