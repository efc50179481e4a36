#include <config/account_token.hpp>
#include <process/process.hpp>

namespace plovrin::config {

namespace {

// Hands the configured token to the sources that take one. GitLab reads a
// named variable itself, so that its missing-token warning can name it.
struct SetToken {
  const ConfiguredAccount& configured;
  const Environment& env;

  std::optional<std::string> from_command() const {
    return configured.token_command ? token_from_command(*configured.token_command) : std::nullopt;
  }

  void operator()(sources::github::GitHubOptions& options) const {
    auto token = configured.token_env ? env(*configured.token_env) : from_command();
    if (token && !token->empty()) {
      options.token = std::move(token);
    }
  }
  void operator()(sources::gitlab::GitLabOptions& options) const {
    if (configured.token_env) {
      options.token_env = configured.token_env;
    }
    if (auto token = from_command()) {
      options.token = std::move(token);
    }
  }
  template <class Other> void operator()(Other&) const {}
};

} // namespace

std::optional<std::string> token_from_command(const std::vector<std::string>& command) {
  process::ProcessResult result;
  try {
    result = process::run_process(command.front(), {command.begin() + 1, command.end()});
  } catch (const Failure&) {
    return std::nullopt;
  }
  if (result.signaled || result.exit_status != 0) {
    return std::nullopt;
  }
  std::string line = result.out.substr(0, result.out.find('\n'));
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  if (line.empty()) {
    return std::nullopt;
  }
  return line;
}

cli::Account account_with_token(const ConfiguredAccount& configured, const Environment& env) {
  cli::Account account = configured.account;
  std::visit(SetToken{configured, env}, account.options);
  return account;
}

} // namespace plovrin::config
