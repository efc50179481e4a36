#include <net/url.hpp>
#include <process/process.hpp>
#include <sources/github/token.hpp>
#include <util/text.hpp>

namespace plovrin::sources::github {

namespace {

// The host `gh` keeps the token of the default root under.
constexpr std::string_view GITHUB_HOST = "github.com";

bool is_default_root(std::string_view root) { return root == DEFAULT_API_ROOT; }

// "HOST[:PORT]" of `root` as `gh` names a server; empty when there is none.
std::string_view gh_host(std::string_view root) {
  if (is_default_root(root)) {
    return GITHUB_HOST;
  }
  const auto authority = net::authority_of(root);
  return authority ? net::without_user_info(*authority) : std::string_view();
}

} // namespace

std::array<std::string_view, 2> token_variables(std::string_view root) {
  if (is_default_root(root)) {
    return {"GH_TOKEN", "GITHUB_TOKEN"};
  }
  return {"GH_ENTERPRISE_TOKEN", "GITHUB_ENTERPRISE_TOKEN"};
}

std::optional<std::vector<std::string>> gh_arguments(std::string_view root) {
  const std::string_view host = gh_host(root);
  if (host.empty() || net::sends_in_clear(root)) {
    return std::nullopt;
  }
  return std::vector<std::string>{"auth", "token", "--hostname", std::string(host)};
}

std::optional<std::string> discover_token(std::string_view root,
                                          const system::Environment& environment,
                                          std::chrono::milliseconds gh_timeout) {
  for (const std::string_view name : token_variables(root)) {
    if (auto from_env = environment(std::string(name)); from_env && !from_env->empty()) {
      return from_env;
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
  return util::trim(result.out);
}

std::optional<std::string> choose_token(const GitHubOptions& options) {
  if (options.token && !options.token->empty()) {
    return options.token;
  }
  return discover_token(
      net::without_trailing_slashes(options.api_url), options.environment, options.gh_timeout);
}

std::string missing_token_warning(std::string_view root) {
  std::string remedy;
  if (is_default_root(root)) {
    remedy = "set GITHUB_TOKEN or run `gh auth login`";
  } else {
    remedy = "set " + std::string(token_variables(root).front());
    if (gh_arguments(root)) {
      remedy += " or run `gh auth login --hostname " + std::string(gh_host(root)) + "`";
    }
  }
  return "no GitHub token found (" + remedy + "); anonymous rate limit is 60 req/hour";
}

} // namespace plovrin::sources::github
