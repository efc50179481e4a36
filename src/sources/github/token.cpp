#include <net/url.hpp>
#include <process/process.hpp>
#include <sources/github/token.hpp>
#include <sources/toolkit/environment.hpp>
#include <sources/toolkit/text.hpp>

#include <chrono>

namespace plovrin::sources::github {

namespace {

constexpr std::chrono::seconds GH_TIMEOUT{5};

} // namespace

std::string api_root(std::string_view url) { return net::without_trailing_slashes(url); }

std::optional<std::vector<std::string>> gh_arguments(std::string_view root) {
  if (root == DEFAULT_API_ROOT) {
    return std::vector<std::string>{"auth", "token"};
  }
  const std::string host = net::host_and_port(root);
  if (host.empty() || net::sends_in_clear(root)) {
    return std::nullopt;
  }
  return std::vector<std::string>{"auth", "token", "--hostname", host};
}

std::optional<std::string> _discover_token(std::string_view root) {
  if (auto from_env = env_var("GITHUB_TOKEN"); from_env && !from_env->empty()) {
    return from_env;
  }
  const auto args = gh_arguments(root);
  if (!args) {
    return std::nullopt;
  }
  process::ProcessOptions options;
  options.timeout = GH_TIMEOUT;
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
  return trim(result.out);
}

std::optional<std::string> choose_token(const std::optional<std::string>& option,
                                        std::string_view root) {
  if (option && !option->empty()) {
    return option;
  }
  return _discover_token(root);
}

} // namespace plovrin::sources::github
