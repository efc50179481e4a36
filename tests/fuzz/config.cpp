// The config reader: any text gives a Config or a ConfigError that names the
// file, line and column; nothing else escapes. A Config has at least one
// account, each of a known service with a non-empty user and a name of its
// own, at most one way to find its token, and a default period that names a
// period.
#include <config/config_file.hpp>
#include <fuzz/check.hpp>
#include <model/named_period.hpp>
#include <model/period.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace plovrin;
using plovrin::fuzz::require;

bool is_period(const std::string& text) {
  try {
    read_named_period(text);
    return true;
  } catch (const PeriodError&) {
    return false;
  }
}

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
  require(!config.period || is_period(*config.period), "the default period names a period");
  std::set<std::string> names;
  const std::set<std::string> services{"github", "gitlab", "launchpad", "bts"};
  for (const config::ConfiguredAccount& configured : config.accounts) {
    require(services.contains(configured.account.service), "an account is of a known service");
    require(!configured.account.user.empty(), "an account names its user");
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
    check_config(config::parse_config(text, "fuzz.toml", is_period));
  } catch (const config::ConfigError& error) {
    require(is_located(error.what()), "a config error names the file, line and column");
  }
  return 0;
}
