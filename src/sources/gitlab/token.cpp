#include <sources/gitlab/address.hpp>
#include <sources/gitlab/token.hpp>
#include <util/text.hpp>

#include <algorithm>
#include <vector>

namespace plovrin::sources::gitlab {

namespace {

void add_once(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    names.push_back(name);
  }
}

} // namespace

std::optional<std::string> token_variable_for(std::string_view host) {
  const std::string_view label = host.substr(0, host.find('.'));
  if (label.empty()) {
    return std::nullopt;
  }
  return util::upper_case(label) + "_TOKEN";
}

std::optional<std::string> discover_token(const std::string& base_url,
                                          const std::optional<std::string>& token_env,
                                          const Environment& environment) {
  std::vector<std::string> candidates;
  if (token_env && !token_env->empty()) {
    add_once(candidates, *token_env);
  }
  if (auto derived = token_variable_for(host_of(base_url))) {
    add_once(candidates, *derived);
  }
  add_once(candidates, "GITLAB_TOKEN");
  for (const auto& name : candidates) {
    if (auto value = environment(name); value && !value->empty()) {
      return value;
    }
  }
  return std::nullopt;
}

} // namespace plovrin::sources::gitlab
