#include <net/origin.hpp>
#include <net/process.hpp>
#include <sources/github/token.hpp>
#include <sources/toolkit/environment.hpp>
#include <sources/toolkit/text.hpp>

#include <chrono>

namespace plovrin::sources::github {

namespace {

constexpr std::chrono::seconds GH_TIMEOUT{5};

// "HOST" or "HOST:PORT" of an absolute address, without any user part.
std::string host_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) {
    return {};
  }
  std::string_view authority = url.substr(scheme_end + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  return std::string(authority);
}

} // namespace

std::string api_root(std::string_view url) {
  while (url.ends_with('/')) {
    url.remove_suffix(1);
  }
  return std::string(url);
}

std::optional<std::vector<std::string>> gh_arguments(std::string_view root) {
  if (root == DEFAULT_API_ROOT) {
    return std::vector<std::string>{"auth", "token"};
  }
  const std::string host = host_of(root);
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
  net::ProcessOptions options;
  options.timeout = GH_TIMEOUT;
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
