#include <cli/account_run.hpp>
#include <cli/progress.hpp>
#include <cli/report_command.hpp>
#include <cli/signal_stop.hpp>
#include <cli/write_report.hpp>
#include <config/account_token.hpp>
#include <config/config_file.hpp>
#include <model/period.hpp>
#include <net/request_observer.hpp>
#include <report/render_run.hpp>
#include <util/config_directory.hpp>

#include <algorithm>
#include <ostream>
#include <system_error>
#include <thread>

namespace plovrin::cli {

namespace {

using config::ConfiguredAccount;

// The accounts named in the request, in file order; all when none is named.
std::vector<ConfiguredAccount> chosen_accounts(const std::vector<ConfiguredAccount>& accounts,
                                               const std::vector<std::string>& names,
                                               const std::string& file) {
  for (const auto& name : names) {
    const bool known = std::any_of(accounts.begin(), accounts.end(), [&](const auto& configured) {
      return configured.account.name == name;
    });
    if (!known) {
      throw config::ConfigError(file + ": no account named '" + name + "'");
    }
  }
  std::vector<ConfiguredAccount> chosen;
  for (const auto& configured : accounts) {
    if (names.empty() ||
        std::find(names.begin(), names.end(), configured.account.name) != names.end()) {
      chosen.push_back(configured);
    }
  }
  return chosen;
}

// What the command line chooses for every account: it wins over the file.
void take_command_line_choices(sources::Account& account, const ReportRequest& request) {
  if (!request.sections.empty()) {
    account.sections = sources::SectionChoice(request.sections);
  }
  if (!request.filter.include.empty()) {
    account.filter.include = request.filter.include;
  }
  if (!request.filter.exclude.empty()) {
    account.filter.exclude = request.filter.exclude;
  }
  if (request.zone) {
    account.zone = request.zone;
  }
  if (request.timeout) {
    account.timeout = request.timeout;
  }
}

} // namespace

std::optional<std::filesystem::path> default_config_path(const system::Environment& env) {
  const auto directory = util::config_directory(env);
  if (!directory) {
    return std::nullopt;
  }
  return *directory / "config.toml";
}

int run_report(const ReportRequest& request, const RunContext& context) {
  std::string file;
  if (request.config) {
    file = *request.config;
  } else if (const auto default_file = default_config_path(context.env)) {
    file = default_file->string();
  } else {
    context.err << "error: neither XDG_CONFIG_HOME nor HOME is set; give --config\n";
    return 2;
  }
  std::vector<ConfiguredAccount> accounts;
  std::optional<NamedPeriod> period;
  TimeZone run_zone;
  // The command line's choice (a known name), else the file's, else text.
  std::optional<report::OutputFormat> format;
  if (request.format) {
    format = report::read_format(*request.format);
  }
  try {
    const config::Config config = config::load_config(file, context.services);
    accounts = chosen_accounts(config.accounts, request.names, file);
    for (auto& configured : accounts) {
      take_command_line_choices(configured.account, request);
    }
    period = config.period;
    run_zone = request.zone ? *request.zone : config.zone.value_or(TimeZone());
    if (!format) {
      format = config.format;
    }
  } catch (const config::ConfigError& failure) {
    context.err << "error: " << failure.what();
    std::error_code ignored;
    if (!request.config && !std::filesystem::exists(file, ignored)) {
      // Most likely a first run.
      context.err << " (write one as plovrin.toml(5) shows, or name one with --config)";
    }
    context.err << '\n';
    return 2;
  }
  Window window;
  // Each account's own: the days of an account with a zone of its own are
  // those of its zone.
  std::vector<Window> windows;
  try {
    window = settle_window(request.period, period, context.now(), run_zone);
    for (const auto& configured : accounts) {
      const std::optional<TimeZone>& zone = configured.account.zone;
      windows.push_back(zone && zone->name() != run_zone.name()
                            ? settle_window(request.period, period, context.now(), *zone)
                            : window);
    }
  } catch (const UnknownPeriod& failure) {
    context.err << "error: unknown period '" << failure.name() << "'\n";
    return 2;
  } catch (const PeriodError& failure) {
    context.err << "error: " << failure.what() << '\n';
    return 1;
  }

  std::vector<Progress::Line> lines;
  lines.reserve(accounts.size());
  for (const auto& configured : accounts) {
    lines.push_back({configured.account.name, configured.account.service->command()});
  }
  Progress progress(
      context.err, context.err_is_terminal && !request.quiet, std::move(lines), context.stopwatch);
  const ShownProgress shown(context.show_progress, progress);

  // Each thread writes only its own slot; the reports are read after join.
  std::vector<report::AccountReport> reports(accounts.size());
  {
    std::vector<std::jthread> threads;
    for (std::size_t index = 0; index < accounts.size(); ++index) {
      threads.emplace_back([&, index] {
        const net::ScopedRequestObserver counting(
            [&progress, index] { progress.request_done(index); });
        const AccountOutcome outcome =
            run_account(config::account_with_token(accounts[index], context.env),
                        windows[index],
                        context.stopwatch);
        reports[index] = {outcome.report, outcome.error};
        progress.finished(index, outcome.error.has_value());
      });
    }
  }
  progress.erase();

  if (!report_written(
          context,
          report::render_run(format.value_or(report::OutputFormat::text), window, reports))) {
    return 1;
  }
  return std::any_of(reports.begin(),
                     reports.end(),
                     [](const report::AccountReport& account) { return account.error.has_value(); })
             ? 1
             : 0;
}

} // namespace plovrin::cli
