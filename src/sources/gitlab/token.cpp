/*
 * Finds a GitLab token in the environment and words the warning when there is none. A token goes
 * only to its own host. The variable named by --token-env is tried first, wherever the instance
 * is. Then a variable named after the host's first label is tried. GITLAB_TOKEN is tried last, and
 * only when the instance is the host GITLAB_HOST names, gitlab.com by default.
 */
#include <sources/gitlab/address.hpp>
#include <sources/gitlab/source.hpp>
#include <sources/gitlab/token.hpp>
#include <util/text.hpp>

#include <utility>

namespace plovrin::sources::gitlab {

namespace {

constexpr const char* GITLAB_TOKEN = "GITLAB_TOKEN";

std::optional<FoundToken> token_in(const system::Environment& environment,
                                   const std::string& name) {
  auto value = environment(name);
  // An unset variable and an empty one both count as no token.
  if (!value || value->empty()) {
    return std::nullopt;
  }
  // The variable's name goes with the token, so messages can say where it came from.
  return FoundToken{std::move(*value), "the environment variable " + name};
}

// What follows "no GitLab token found" in every missing-token warning.
constexpr std::string_view RATE_LIMITED = "; unauthenticated access is heavily rate-limited";

bool names_a_variable(const std::optional<std::string>& token_env) {
  return token_env && !token_env->empty();
}

} // namespace

std::optional<std::string> token_variable_for(std::string_view host) {
  // For example, "salsa.debian.org" gives "SALSA_TOKEN". A host starting with '.' has an empty
  // label and gives nothing.
  const std::string_view label = host.substr(0, host.find('.'));
  if (label.empty()) {
    return std::nullopt;
  }
  return util::upper_case(label) + "_TOKEN";
}

std::string gitlab_token_host(const system::Environment& environment) {
  const auto named = environment("GITLAB_HOST");
  // GITLAB_HOST may hold a full address; host_of reduces it to the host, so it compares with the
  // instance's host.
  return named && !named->empty() ? host_of(*named) : PUBLIC_HOST;
}

std::optional<FoundToken> discover_token(const std::string& base_url,
                                         const std::optional<std::string>& token_env,
                                         const system::Environment& environment) {
  if (names_a_variable(token_env)) {
    // When the named variable is unset or empty, the search goes on to the host's own variable.
    if (auto chosen = token_in(environment, *token_env)) {
      return chosen;
    }
  }
  const std::string host = host_of(base_url);
  // GITLAB_TOKEN belongs to the host of GITLAB_HOST even where a host's own
  // name would derive it (gitlab.example.org).
  if (const auto derived = token_variable_for(host); derived && *derived != GITLAB_TOKEN) {
    if (auto own = token_in(environment, *derived)) {
      return own;
    }
  }
  // An empty host never matches, so a base URL without a host gets no GITLAB_TOKEN.
  if (!host.empty() && host == gitlab_token_host(environment)) {
    return token_in(environment, GITLAB_TOKEN);
  }
  return std::nullopt;
}

std::string missing_token_warning(std::string_view host,
                                  const std::optional<std::string>& token_env_note) {
  const auto derived = token_variable_for(host);
  // For example, "salsa.debian.org" suggests "SALSA_TOKEN or GITLAB_TOKEN", while "gitlab.com"
  // derives GITLAB_TOKEN and suggests it alone.
  const std::string suggested = derived && *derived != GITLAB_TOKEN
                                    ? *derived + " or " + GITLAB_TOKEN
                                    : std::string(GITLAB_TOKEN);
  const std::string warning =
      "no GitLab token found (set " + suggested + ")" + std::string(RATE_LIMITED);
  // The note says why --token-env gave nothing, when it named a variable.
  return token_env_note ? warning + "; --token-env: " + *token_env_note : warning;
}

std::string missing_token_warning(const ConfiguredToken& configured) {
  return "no GitLab token found (" + configured_token_problem(configured) + ")" +
         std::string(RATE_LIMITED);
}

std::optional<std::string> token_env_note(const std::optional<std::string>& token_env,
                                          const system::Environment& environment) {
  if (!names_a_variable(token_env)) {
    return std::nullopt;
  }
  const auto value = environment(*token_env);
  if (!value) {
    return *token_env + " is not set";
  }
  // A variable that is set but empty gets a note; one that holds a token gets none.
  return value->empty() ? std::optional<std::string>(*token_env + " is empty") : std::nullopt;
}

} // namespace plovrin::sources::gitlab
