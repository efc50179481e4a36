#include <net/process.hpp>

#include <config/account_token.hpp>

namespace plovrin::config {

namespace {

// Sets the token of the sources that take one.
struct SetToken {
  const std::optional<std::string>& token;

  void operator()(sources::github::GitHubOptions& options) const { options.token = token; }
  void operator()(sources::gitlab::GitLabOptions& options) const { options.token = token; }
  template <class Other> void operator()(Other&) const {}
};

} // namespace

std::optional<std::string> token_from_command(const std::vector<std::string>& command) {
  net::ProcessResult result;
  try {
    result = net::run_process(command.front(), {command.begin() + 1, command.end()});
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

cli::Account
account_with_token(const ConfiguredAccount& configured,
                   const std::function<std::optional<std::string>(const std::string&)>& env) {
  cli::Account account = configured.account;
  std::optional<std::string> token;
  if (configured.token_command) {
    token = token_from_command(*configured.token_command);
  } else if (configured.token_env) {
    token = env(*configured.token_env);
  }
  if (token && !token->empty()) {
    std::visit(SetToken{token}, account.options);
  }
  return account;
}

} // namespace plovrin::config
