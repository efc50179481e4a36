#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plovrin::sources::launchpad {

// The addresses of one Launchpad instance, each ending in "/".
struct ServiceRoot {
  std::string root;      // the web service, e.g. https://api.launchpad.net/
  std::string versioned; // root + "devel/", where every request goes
  std::string web;       // the site that hands out OAuth tokens
};

// "production" or "staging", unless `explicit_root` names another instance.
ServiceRoot resolve_service_root(const std::string& service,
                                 const std::optional<std::string>& explicit_root);

// Scheme, host and port of the service root with the first "api." label of
// the host removed.
std::string web_root_for(std::string_view service_root);

} // namespace plovrin::sources::launchpad
