#include <config/account_token.hpp>
#include <process/process.hpp>

namespace plovrin::config {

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

sources::Account account_with_token(const ConfiguredAccount& configured,
                                    const system::Environment& env) {
  sources::Account account = configured.account;
  if (configured.token_env) {
    account.service->use_token(
        account.settings, sources::TokenVariable{*configured.token_env}, env);
  } else if (configured.token_command) {
    account.service->use_token(
        account.settings,
        sources::TokenCommandOutput{token_from_command(*configured.token_command)},
        env);
  }
  return account;
}

} // namespace plovrin::config
