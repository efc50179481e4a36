#pragma once

#include <cli/report_request.hpp>
#include <cli/run.hpp>
#include <system/environment.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plovrin::cli {

// $XDG_CONFIG_HOME/plovrin/config.toml, else ~/.config/plovrin/config.toml;
// nothing when neither variable can be used.
std::optional<std::filesystem::path> default_config_path(const system::Environment& env);

// Runs the requested accounts of the config file, one thread each, and
// prints their reports in file order once all have finished. Returns 0, 1
// when an account failed, 2 when the config or the request cannot be used.
int run_report(const ReportRequest& request, const RunContext& context);

} // namespace plovrin::cli
