#include <net/url.hpp>
#include <process/process.hpp>
#include <sources/github/token.hpp>
#include <util/text.hpp>

namespace plovrin::sources::github {

std::optional<std::vector<std::string>> gh_arguments(std::string_view root) {
  if (root == DEFAULT_API_ROOT) {
    return std::vector<std::string>{"auth", "token"};
  }
  const auto authority = net::authority_of(root);
  const std::string_view host = authority ? net::without_user_info(*authority) : "";
  if (host.empty() || net::sends_in_clear(root)) {
    return std::nullopt;
  }
  return std::vector<std::string>{"auth", "token", "--hostname", std::string(host)};
}

std::optional<std::string> discover_token(std::string_view root,
                                          const Environment& environment,
                                          std::chrono::milliseconds gh_timeout) {
  if (auto from_env = environment("GITHUB_TOKEN"); from_env && !from_env->empty()) {
    return from_env;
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

} // namespace plovrin::sources::github
