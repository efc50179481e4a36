#pragma once

#include <model/entry_filter.hpp>
#include <model/failure.hpp>
#include <model/named_period.hpp>
#include <model/time_zone.hpp>
#include <report/output_format.hpp>
#include <sources/account.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::config {

// A config file that cannot be used: "{file}:{line}:{column}: {what is wrong}".
class ConfigError : public Failure {
public:
  explicit ConfigError(const std::string& message) : Failure("ConfigError", message) {}
};

// One `[[account]]`: the account, and where its token comes from when the
// file says so. Tokens themselves never live in the file.
struct ConfiguredAccount {
  sources::Account account;
  std::optional<std::string> token_env; // read instead of the usual variables
  std::optional<std::vector<std::string>> token_command;
};

struct Config {
  std::optional<NamedPeriod> period;          // [defaults] period
  std::optional<report::OutputFormat> format; // [defaults] format
  // [defaults] sections, already given to each account that names none.
  std::optional<std::vector<std::string>> sections;
  // [defaults] timezone, include and exclude, likewise given to each account.
  std::optional<TimeZone> zone;
  EntryFilter filter;
  std::optional<std::chrono::seconds> timeout; // [defaults] timeout, likewise
  std::optional<int> max_requests;             // [defaults] max-requests, likewise
  std::vector<ConfiguredAccount> accounts;
};

// The config in `text`, read from `file` (named in messages), whose accounts
// are of `services`. Raises ConfigError.
Config
parse_config(std::string_view text, const std::string& file, const sources::ServiceList& services);

// The config in `file`. Raises ConfigError, also when the file cannot be read.
Config load_config(const std::filesystem::path& file, const sources::ServiceList& services);

} // namespace plovrin::config
