#include <model/failure.hpp>
#include <net/url.hpp>
#include <sources/launchpad/service_root.hpp>
#include <util/text.hpp>

#include <map>

namespace plovrin::sources::launchpad {

namespace {

const std::map<std::string, std::string>& known_roots() {
  static const std::map<std::string, std::string> roots{
      {"production", "https://api.launchpad.net/"},
      {"staging", "https://api.staging.launchpad.net/"},
  };
  return roots;
}

Failure bad_root(std::string_view root) {
  return Failure("InvalidServiceRoot",
                 "the Launchpad service root " + util::quoted(root) +
                     " is not an http or https address without query");
}

} // namespace

ServiceRoot resolve_service_root(const std::string& service,
                                 const std::optional<std::string>& explicit_root) {
  std::string root;
  if (explicit_root) {
    root = *explicit_root;
  } else if (const auto known = known_roots().find(service); known != known_roots().end()) {
    root = known->second;
  } else {
    throw Failure("InvalidService", "unknown Launchpad service " + util::quoted(service));
  }
  const auto origin = net::parse_origin(root);
  if (!origin || origin->rest.find_first_of("?#") != std::string::npos) {
    throw bad_root(root);
  }
  if (root.back() != '/') {
    root += '/';
  }
  return ServiceRoot{root, root + "devel/", web_root_for(root)};
}

std::string web_root_for(std::string_view service_root) {
  const auto found = net::authority_of(service_root);
  if (!found) {
    throw bad_root(service_root);
  }
  std::string authority(*found);
  for (auto api = authority.find("api."); api != std::string::npos;
       api = authority.find("api.", api + 1)) {
    if (api == 0 || authority[api - 1] == '.') {
      authority.erase(api, 4);
      break;
    }
  }
  const auto start = static_cast<std::size_t>(found->data() - service_root.data());
  return std::string(service_root.substr(0, start)) + authority + "/";
}

} // namespace plovrin::sources::launchpad
