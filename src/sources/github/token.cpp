#include <net/url.hpp>
#include <process/process.hpp>
#include <sources/github/token.hpp>
#include <util/text.hpp>

#include <utility>

namespace plovrin::sources::github {

namespace {

// The host `gh` keeps the token of the default root under.
constexpr std::string_view GITHUB_HOST = "github.com";

// However it is spelt: "https://API.GitHub.com:443/" is GitHub's own root.
bool is_default_root(std::string_view root) {
  const auto origin = net::parse_origin(root);
  return origin && net::same_origin(root, DEFAULT_API_ROOT) &&
         net::without_trailing_slashes(origin->rest).empty();
}

// "HOST[:PORT]" of `root` as `gh` names a server; empty when there is none.
std::string gh_host(std::string_view root) {
  return is_default_root(root) ? std::string(GITHUB_HOST) : net::server_name(root);
}

} // namespace

std::array<std::string_view, 2> token_variables(std::string_view root) {
  if (is_default_root(root)) {
    return {"GH_TOKEN", "GITHUB_TOKEN"};
  }
  return {"GH_ENTERPRISE_TOKEN", "GITHUB_ENTERPRISE_TOKEN"};
}

std::optional<std::vector<std::string>> gh_arguments(std::string_view root) {
  std::string host = gh_host(root);
  if (host.empty() || net::sends_in_clear(root)) {
    return std::nullopt;
  }
  return std::vector<std::string>{"auth", "token", "--hostname", std::move(host)};
}

std::optional<FoundToken> discover_token(std::string_view root,
                                         const system::Environment& environment,
                                         std::chrono::milliseconds gh_timeout) {
  for (const std::string_view name : token_variables(root)) {
    if (auto from_env = environment(std::string(name)); from_env && !from_env->empty()) {
      return FoundToken{std::move(*from_env), "the environment variable " + std::string(name)};
    }
  }
  const auto args = gh_arguments(root);
  if (!args) {
    return std::nullopt;
  }
  process::ProcessOptions options;
  options.timeout = gh_timeout;
  process::ProcessResult result;
  try {
    result = process::run_process("gh", *args, options);
  } catch (const process::ProgramNotFound&) {
    return std::nullopt;
  } catch (const process::ProcessTimeout&) {
    return std::nullopt;
  }
  if (result.signaled || result.exit_status != 0) {
    return std::nullopt;
  }
  std::string token = util::trim(result.out);
  if (token.empty()) {
    return std::nullopt;
  }
  return FoundToken{std::move(token), "`gh auth token`"};
}

std::optional<FoundToken> choose_token(const GitHubOptions& options) {
  if (options.token && !options.token->empty()) {
    return FoundToken{*options.token, "the --token option"};
  }
  if (options.configured_token) {
    return found_token(*options.configured_token);
  }
  return discover_token(
      net::without_trailing_slashes(options.api_url), options.environment, options.gh_timeout);
}

std::string missing_token_warning(std::string_view root,
                                  const std::optional<ConfiguredToken>& configured) {
  std::string remedy;
  if (configured) {
    remedy = configured_token_problem(*configured);
  } else if (is_default_root(root)) {
    remedy = "set GITHUB_TOKEN or run `gh auth login`";
  } else {
    remedy = "set " + std::string(token_variables(root).front());
    if (gh_arguments(root)) {
      remedy += " or run `gh auth login --hostname " + gh_host(root) + "`";
    }
  }
  return "no GitHub token found (" + remedy + "); anonymous rate limit is 60 req/hour";
}

} // namespace plovrin::sources::github
