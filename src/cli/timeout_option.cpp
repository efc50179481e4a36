#include <CLI/CLI.hpp>
#include <cli/timeout_option.hpp>
#include <sources/account.hpp>

namespace plovrin::cli {

void add_timeout_option(CLI::App& command,
                        std::optional<std::chrono::seconds>& timeout,
                        const std::string& default_text) {
  command
      .add_option_function<long long>(
          "--timeout",
          [&timeout](long long seconds) { timeout = std::chrono::seconds(seconds); },
          "Give up on an account that takes longer than SECONDS (1 to " +
              std::to_string(sources::MAX_TIMEOUT.count()) + "). " + default_text)
      ->type_name("SECONDS")
      ->check(
          CLI::Range(1LL, static_cast<long long>(sources::MAX_TIMEOUT.count())).description(""));
}

} // namespace plovrin::cli
