/*
 * Declares --max-requests, setting the optional only when the option is given; CLI::Range rejects
 * counts outside 1 to MAX_REQUESTS_LIMIT, and its emptied description leaves the range to the help
 * text, which states it itself.
 */
#include <CLI/CLI.hpp>
#include <cli/max_requests_option.hpp>
#include <sources/account.hpp>

namespace plovrin::cli {

void add_max_requests_option(CLI::App& command,
                             std::optional<int>& max_requests,
                             const std::string& default_text) {
  command
      .add_option_function<int>(
          "--max-requests",
          [&max_requests](int count) { max_requests = count; },
          "Keep at most N requests to one server in flight at once (1 to " +
              std::to_string(sources::MAX_REQUESTS_LIMIT) + "; 1 sends one at a time). " +
              default_text)
      ->type_name("N")
      ->check(CLI::Range(1, sources::MAX_REQUESTS_LIMIT).description(""));
}

} // namespace plovrin::cli
