#include <cli/account_run.hpp>
#include <cli/line_stream.hpp>
#include <cli/progress.hpp>
#include <cli/report_command.hpp>
#include <cli/signal_stop.hpp>
#include <cli/streamed_run.hpp>
#include <cli/write_report.hpp>
#include <config/account_token.hpp>
#include <config/config_file.hpp>
#include <model/period.hpp>
#include <net/request_observer.hpp>
#include <util/config_directory.hpp>
#include <util/terminal_text.hpp>

#include <algorithm>
#include <deque>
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
  if (request.max_requests) {
    account.max_requests = request.max_requests;
  }
}

// Status lines redrawn in place need a terminal that takes cursor movement.
ProgressStyle progress_style(const RunContext& context, bool quiet) {
  if (!context.err_is_terminal || quiet) {
    return ProgressStyle::none;
  }
  const std::optional<std::string> term = context.env("TERM");
  return !term || term->empty() || *term == "dumb" ? ProgressStyle::plain : ProgressStyle::live;
}

// Which account a report is, as the report shows it: a name that is not only
// the account's type is shown in the header, cleaned as any text from the
// file that reaches the terminal.
report::AccountOrigin origin_of(const sources::Account& account) {
  return {util::message_line(account.name),
          account.service->address(account.settings),
          account.name != account.service->command()};
}

// "error: NAME: MESSAGE" of an account's "error: MESSAGE".
std::string error_line_of(const std::string& name, std::string_view error) {
  constexpr std::string_view prefix = "error: ";
  if (error.starts_with(prefix)) {
    error.remove_prefix(prefix.size());
  }
  return util::message_line(std::string(prefix) + name + ": " + std::string(error));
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
    // The message quotes the file's own text: one line, of a readable length.
    context.err << util::message_line("error: " + std::string(failure.what()));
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
    context.err << util::message_line("error: " + std::string(failure.what())) << '\n';
    return 2;
  } catch (const PeriodError& failure) {
    context.err << "error: " << failure.what() << '\n';
    return 1;
  }

  // Token commands run one after another before any account starts, so
  // that a passphrase prompt is never raced nor drawn over.
  std::vector<sources::Account> ready;
  ready.reserve(accounts.size());
  for (const auto& configured : accounts) {
    ready.push_back(
        config::account_with_token(configured, context.env, context.token_command_time_limit));
  }

  std::vector<Progress::Line> lines;
  lines.reserve(ready.size());
  for (const auto& account : ready) {
    lines.push_back({account.name, account.service->command()});
  }
  Progress progress(context.err,
                    progress_style(context, request.quiet),
                    lines,
                    context.stopwatch,
                    context.err_size);
  // A sign-in's instructions are kept above the status lines.
  std::deque<LineStream> prompts;
  for (std::size_t index = 0; index < ready.size(); ++index) {
    prompts.emplace_back([&progress](std::string_view line) { progress.note(line); });
  }
  const ShownProgress shown(context.show_progress, progress);
  progress.start();

  // Each report is printed as soon as it and those before it are finished,
  // with the status lines cleared above it.
  StreamedRun printed(context.out,
                      format.value_or(report::OutputFormat::text),
                      window,
                      ready.size(),
                      [&progress](const std::function<void()>& write) { progress.above(write); });
  std::vector<std::optional<std::string>> errors(ready.size());
  {
    std::vector<std::jthread> threads;
    for (std::size_t index = 0; index < ready.size(); ++index) {
      threads.emplace_back([&, index] {
        const net::ScopedRequestObserver counting(
            [&progress, index] { progress.request_done(index); });
        AccountOutcome outcome =
            run_account(ready[index], windows[index], context.stopwatch, prompts[index]);
        // Each thread writes only its own slot; the errors are read after join.
        errors[index] = outcome.error;
        progress.finished(index, outcome.error.has_value());
        printed.finished(index,
                         report::AccountReport{std::move(outcome.report),
                                               std::move(outcome.error),
                                               origin_of(ready[index])});
      });
    }
  }
  progress.erase();

  const std::optional<std::string> unwritten = printed.close();
  if (unwritten) {
    context.err << write_failure_line(*unwritten) << '\n';
  }
  // After the report, so that whoever reads standard error alone (a mail
  // from cron) still learns which accounts failed.
  bool failed = false;
  for (std::size_t index = 0; index < ready.size(); ++index) {
    if (const auto& error = errors[index]) {
      context.err << error_line_of(ready[index].name, *error) << '\n';
      failed = true;
    }
  }
  return !unwritten && !failed ? 0 : 1;
}

} // namespace plovrin::cli
