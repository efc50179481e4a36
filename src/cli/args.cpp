#include <CLI/CLI.hpp>
#include <cli/address_rule.hpp>
#include <cli/args.hpp>
#include <cli/option_table.hpp>
#include <cli/report_request.hpp>

#include <ostream>

namespace plovrin::cli {

namespace {

// Everything the sub-commands can set; the chosen one's part becomes the account.
struct Options {
  std::string username;
  PeriodOptions period;
  sources::launchpad::LaunchpadOptions launchpad;
  sources::github::GitHubOptions github;
  sources::gitlab::GitLabOptions gitlab;
  sources::debian_bts::DebianBtsOptions bts;
  ReportRequest report;
  // Set by the sub-command that was given, once its options are read.
  std::optional<SourceOptions> chosen;
  // The first address option whose value is not a web address.
  std::optional<std::string> address_problem;
};

void add_window_options(CLI::App& command, PeriodOptions& period) {
  command.add_option("--since",
                     period.since,
                     "Inclusive start as an ISO date/datetime (UTC). Default: 7 days ago.");
  command.add_option(
      "--until",
      period.until,
      "Exclusive end as an ISO date/datetime (UTC). Default: tomorrow, so today is included.");
}

CLI::Option* add_table_option(CLI::App& command,
                              const std::string& flag,
                              const std::string& help,
                              bool& target) {
  return command.add_flag(flag, target, help);
}

template <class Text>
CLI::Option* add_table_option(CLI::App& command,
                              const std::string& flag,
                              const std::string& help,
                              Text& target) {
  return command.add_option(flag, target, help);
}

// Declares the sub-command of one service from its table.
template <class SourceOptionsOf>
void add_service(CLI::App& app,
                 Options& options,
                 const ServiceTable<SourceOptionsOf>& table,
                 SourceOptionsOf& target) {
  CLI::App* command = app.add_subcommand(table.command, table.help);
  command->callback([&options, &target] { options.chosen = SourceOptions{target}; });
  command->add_option(table.user_name, options.username, table.user_help)->required();
  add_window_options(*command, options.period);
  for (const auto& spec : table.options) {
    const std::string flag = "--" + spec.name;
    CLI::Option* option = std::visit(
        [&](auto field) { return add_table_option(*command, flag, spec.help, target.*field); },
        spec.field);
    if (!spec.details.value_name.empty()) {
      option->type_name(spec.details.value_name);
    }
    if (spec.kind == ValueKind::Choice) {
      option->check(CLI::IsMember(spec.details.choices));
    }
    if (spec.kind == ValueKind::Address) {
      option->each([&options, flag](const std::string& value) {
        if (!options.address_problem && !is_web_address(value)) {
          options.address_problem = web_address_problem(flag, value);
        }
      });
    }
  }
}

void build(CLI::App& app, Options& options) {
  app.description("Summarize a user's activity for last week (or a custom range).");
  app.require_subcommand(1);
  add_service(app, options, launchpad_table(), options.launchpad);
  add_service(app, options, github_table(), options.github);
  add_service(app, options, gitlab_table(), options.gitlab);
  add_service(app, options, bts_table(), options.bts);
  add_report_command(app, options.report);
}

std::string value_name(const CLI::Option& option) {
  if (!option.get_type_name().empty() && option.get_type_name() != "TEXT") {
    return option.get_type_name();
  }
  std::string name = option.get_name(false, true);
  if (name.rfind("--", 0) == 0) {
    name = name.substr(2);
  }
  for (char& c : name) {
    c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

// One line naming every option and argument of `command`, as usage lines do.
std::string usage_line(const CLI::App& app, const CLI::App* command) {
  if (command == nullptr) {
    std::string names;
    for (const CLI::App* sub : app.get_subcommands({})) {
      names += (names.empty() ? "" : ",") + sub->get_name();
    }
    return "usage: plovrin [-h] {" + names + "} ...";
  }
  std::string line = "usage: plovrin " + command->get_name() + " [-h]";
  std::string positionals;
  for (const CLI::Option* option : command->get_options()) {
    if (option->get_name() == "--help") {
      continue;
    }
    if (option->get_positional()) {
      positionals += " " + option->get_name();
    } else if (option->get_expected_min() == 0) {
      line += " [" + option->get_name() + "]";
    } else {
      line += " [" + option->get_name() + " " + value_name(*option) + "]";
    }
  }
  return line + positionals;
}

// A usage error: the usage line of `command` (or of the program) and the message.
ParseOutcome usage_error(const CLI::App& app,
                         const CLI::App* command,
                         const std::string& message,
                         std::ostream& err) {
  err << usage_line(app, command) << '\n'
      << "plovrin" << (command ? " " + command->get_name() : "") << ": error: " << message << '\n';
  return ParseOutcome{std::nullopt, std::nullopt, 2};
}

} // namespace

ParseOutcome parse_args(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App app{"", "plovrin"};
  build(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // The help of the chosen sub-command, if any.
    out << app.help();
    return ParseOutcome{std::nullopt, std::nullopt, 0};
  } catch (const CLI::ParseError& failure) {
    const auto parsed = app.get_subcommands();
    return usage_error(app, parsed.empty() ? nullptr : parsed.front(), failure.what(), err);
  }
  const CLI::App* command = app.get_subcommands().front();
  if (options.address_problem) {
    return usage_error(app, command, *options.address_problem, err);
  }
  if (command->get_name() == REPORT_COMMAND) {
    return ParseOutcome{std::nullopt, options.report, 0};
  }
  const std::string service = command->get_name();
  return ParseOutcome{
      Command{Account{service, service, options.username, *options.chosen}, options.period},
      std::nullopt,
      0};
}

} // namespace plovrin::cli
