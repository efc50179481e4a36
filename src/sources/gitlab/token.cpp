#include <sources/gitlab/source.hpp>
#include <sources/gitlab/token.hpp>
#include <sources/toolkit/environment.hpp>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <vector>

namespace plovrin::sources::gitlab {

namespace {

std::string upper_case(std::string_view text) {
  std::string result;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(result);
  return result;
}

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
  return upper_case(label) + "_TOKEN";
}

void require_header_safe(const std::string& token) {
  if (token.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    throw Failure("InvalidToken",
                  "the GitLab token holds a line break or NUL character, so it cannot be sent");
  }
}

std::optional<std::string>
GitLabSource::_discover_token(const std::string& base_url,
                              const std::optional<std::string>& token_env) {
  std::vector<std::string> candidates;
  if (token_env && !token_env->empty()) {
    add_once(candidates, *token_env);
  }
  if (auto derived = token_variable_for(_host_from_url(base_url))) {
    add_once(candidates, *derived);
  }
  add_once(candidates, "GITLAB_TOKEN");
  for (const auto& name : candidates) {
    if (auto value = env_var(name); value && !value->empty()) {
      return value;
    }
  }
  return std::nullopt;
}

} // namespace plovrin::sources::gitlab
