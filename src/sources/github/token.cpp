#include <net/origin.hpp>
#include <net/process.hpp>
#include <sources/github/token.hpp>

#include <util/text.hpp>
#include <util/url.hpp>

namespace plovrin::sources::github {

std::optional<std::vector<std::string>> gh_arguments(std::string_view root) {
  if (root == DEFAULT_API_ROOT) {
    return std::vector<std::string>{"auth", "token"};
  }
  const auto authority = util::authority_of(root);
  const std::string_view host = authority ? util::without_user_info(*authority) : "";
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
  net::ProcessOptions options;
  options.timeout = gh_timeout;
  net::ProcessResult result;
  try {
    result = net::run_process("gh", *args, options);
  } catch (const net::ProgramNotFound&) {
    return std::nullopt;
  } catch (const net::ProcessTimeout&) {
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
      util::without_trailing_slashes(options.api_url), options.environment, options.gh_timeout);
}

} // namespace plovrin::sources::github
