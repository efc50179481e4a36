// The config reader: any text gives a Config or a ConfigError that names the
// file, line and column; nothing else escapes. A Config has at least one
// account, each of a known service with a non-empty user and a name of its
// own, and at most one way to find its token.
#include <config/config_file.hpp>
#include <fuzz/check.hpp>
#include <services/all.hpp>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace plovrin;
using plovrin::fuzz::require;

// "fuzz.toml:LINE:COLUMN: what".
bool is_located(std::string_view message) {
  constexpr std::string_view file = "fuzz.toml:";
  if (!message.starts_with(file)) {
    return false;
  }
  message.remove_prefix(file.size());
  for (int number = 0; number < 2; ++number) {
    const auto stop = message.find(':');
    if (stop == 0 || stop == std::string_view::npos ||
        message.substr(0, stop).find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    message.remove_prefix(stop + 1);
  }
  return message.starts_with(' ');
}

void check_config(const config::Config& config) {
  require(!config.accounts.empty(), "a config has an account");
  std::set<std::string> names;
  const sources::ServiceList& known = services::all();
  for (const config::ConfiguredAccount& configured : config.accounts) {
    require(std::find(known.begin(), known.end(), configured.account.service) != known.end(),
            "an account is of a known service");
    require(!configured.account.users.empty() && !configured.account.users.front().empty(),
            "an account names its user");
    require(names.insert(configured.account.name).second, "account names differ");
    require(!(configured.token_env && configured.token_command), "one way to find a token");
    require(!configured.token_command || !configured.token_command->empty(),
            "a token command names a program");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    check_config(config::parse_config(text, "fuzz.toml", services::all()));
  } catch (const config::ConfigError& error) {
    require(is_located(error.what()), "a config error names the file, line and column");
  }
  return 0;
}
