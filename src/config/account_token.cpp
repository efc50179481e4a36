#include <config/account_token.hpp>
#include <process/process.hpp>
#include <util/terminal_text.hpp>

namespace plovrin::config {

namespace {

constexpr const char* COMMAND_ORIGIN = "token-command";

// The longest part of a token-command's standard error that a warning shows.
constexpr std::size_t LONGEST_ERROR_LINE = 200;

std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

// "60 s", or "250 ms" for a limit of no whole seconds.
std::string duration_text(std::chrono::milliseconds limit) {
  return limit.count() % 1000 == 0 ? std::to_string(limit.count() / 1000) + " s"
                                   : std::to_string(limit.count()) + " ms";
}

// The first line of a failed command's standard error, safe to print; a
// command that printed a token before it failed may have repeated it there,
// so that text never shows.
std::string error_line(const process::ProcessResult& result) {
  std::string line = first_line(result.err);
  const std::string printed = first_line(result.out);
  if (!printed.empty()) {
    constexpr std::string_view hidden = "…";
    for (auto at = line.find(printed); at != std::string::npos;
         at = line.find(printed, at + hidden.size())) {
      line.replace(at, printed.size(), hidden);
    }
  }
  return util::message_line(line, LONGEST_ERROR_LINE);
}

// Why a command that ran to its end gave no token; nothing when it did.
std::optional<std::string> failure_of(const process::ProcessResult& result) {
  if (result.signaled) {
    return "ended by signal " + std::to_string(result.exit_status);
  }
  if (result.exit_status != 0) {
    const std::string why = error_line(result);
    return "exited with status " + std::to_string(result.exit_status) +
           (why.empty() ? "" : ": " + why);
  }
  if (first_line(result.out).empty()) {
    return "printed nothing";
  }
  return std::nullopt;
}

sources::ConfiguredToken no_command_token(std::string problem) {
  return {.origin = COMMAND_ORIGIN, .token = std::nullopt, .problem = std::move(problem)};
}

} // namespace

sources::ConfiguredToken token_from_command(const std::vector<std::string>& command,
                                            std::chrono::milliseconds time_limit) {
  process::ProcessOptions options;
  options.timeout = time_limit;
  process::ProcessResult result;
  try {
    result = process::run_process(command.front(), {command.begin() + 1, command.end()}, options);
  } catch (const process::ProcessTimeout&) {
    return no_command_token("timed out after " + duration_text(time_limit));
  } catch (const Failure& failure) {
    return no_command_token(util::message_line(failure.what()));
  }
  if (auto failure = failure_of(result)) {
    return no_command_token(std::move(*failure));
  }
  return {.origin = COMMAND_ORIGIN, .token = first_line(result.out)};
}

sources::ConfiguredToken token_from_variable(const std::string& name,
                                             const system::Environment& env) {
  sources::ConfiguredToken configured{.origin = "token-env " + name};
  auto value = env(name);
  if (!value) {
    configured.problem = "the variable is not set";
  } else if (value->empty()) {
    configured.problem = "the variable is empty";
  } else {
    configured.token = std::move(value);
  }
  return configured;
}

sources::Account account_with_token(const ConfiguredAccount& configured,
                                    const system::Environment& env,
                                    std::chrono::milliseconds time_limit) {
  sources::Account account = configured.account;
  if (configured.token_env) {
    account.service->use_token(account.settings, token_from_variable(*configured.token_env, env));
  } else if (configured.token_command) {
    account.service->use_token(account.settings,
                               token_from_command(*configured.token_command, time_limit));
  }
  return account;
}

} // namespace plovrin::config
