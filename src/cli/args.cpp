#include <CLI/CLI.hpp>
#include <cli/address_rule.hpp>
#include <cli/args.hpp>
#include <cli/closest_name.hpp>
#include <cli/completion/completion_script.hpp>
#include <cli/format_option.hpp>
#include <cli/option_names.hpp>
#include <cli/option_table.hpp>
#include <cli/report_request.hpp>
#include <cli/value_names.hpp>
#include <model/named_period.hpp>
#include <util/text.hpp>

#include <ostream>

namespace plovrin::cli {

namespace {

constexpr const char* HELP_COMMAND = "help";

// Everything the sub-commands can set; the chosen one's part becomes the account.
struct Options {
  std::string username;
  PeriodOptions period;
  std::optional<std::string> format;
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

// An empty text counts as not given, as with --since and --until.
std::string period_name_check(const std::string& text) {
  if (text.empty()) {
    return {};
  }
  try {
    read_named_period(text);
    return {};
  } catch (const PeriodError& failure) {
    return failure.what();
  }
}

// An empty name would ask about nobody: an empty search term, an empty path
// segment that names another resource.
std::string user_name_check(const std::string& text) {
  return text.empty() ? "must not be empty" : std::string();
}

void add_window_options(CLI::App& command, PeriodOptions& period) {
  CLI::Option* since =
      command.add_option("--since",
                         period.since,
                         "Inclusive start as an ISO date/datetime (UTC). Default: 7 days ago.");
  CLI::Option* until = command.add_option(
      "--until",
      period.until,
      "Exclusive end as an ISO date/datetime (UTC). Default: tomorrow, so today is included.");
  command
      .add_option("--period",
                  period.period,
                  "A named window instead of --since/--until (UTC, weeks from Monday): today, "
                  "yesterday, this-week, last-week, this-month, last-month, this-quarter, "
                  "last-quarter, this-year, last-year, or 2024-W05, 2024-03, 2024-Q1, 2024.")
      ->type_name(PERIOD_VALUE)
      ->excludes(since)
      ->excludes(until)
      ->check(period_name_check);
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
  command->add_option(table.user_name, options.username, table.user_help)
      ->required()
      ->check(user_name_check);
  add_window_options(*command, options.period);
  add_format_option(*command, options.format, "Default: text.");
  for (const auto& declared : table.options) {
    const std::string flag = "--" + declared.name;
    CLI::Option* option = std::visit(
        [&](auto field) { return add_table_option(*command, flag, declared.help, target.*field); },
        declared.field);
    if (!declared.details.value_name.empty()) {
      option->type_name(declared.details.value_name);
    }
    if (declared.kind == ValueKind::Choice) {
      // No description: the value name lists the choices already.
      option->check(CLI::IsMember(declared.details.choices).description(""));
    }
    if (declared.kind == ValueKind::Address) {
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
      if (sub->get_name() != HELP_COMMAND) {
        names += (names.empty() ? "" : ",") + sub->get_name();
      }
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
      positionals +=
          option->get_required() ? " " + option->get_name() : " [" + option->get_name() + "]";
    } else if (option->get_expected_min() == 0) {
      line += " [" + option->get_name() + "]";
    } else {
      line += " [" + option->get_name() + " " + value_name(*option) + "]";
    }
  }
  return line + positionals;
}

// "--token", "-h": every name the options of `command` answer to, but the hidden ones.
std::vector<std::string> option_names(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_group().empty()) {
      const std::vector<std::string> own = cli::option_names(*option);
      names.insert(names.end(), own.begin(), own.end());
    }
  }
  return names;
}

std::vector<std::string> command_names(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands({})) {
    names.push_back(command->get_name());
  }
  return names;
}

// "unknown command 'gihub' (did you mean 'github'?)"
std::string
unknown(const std::string& what, const std::string& name, const std::vector<std::string>& known) {
  std::string message = "unknown " + what + " " + util::quoted(name);
  if (const auto close = closest_name(name, known)) {
    message += " (did you mean " + util::quoted(*close) + "?)";
  }
  return message;
}

// What was wrong with the command line: a misspelt option or command by
// name, as that is what the user has to mend; CLI11's own text otherwise.
std::string problem(const CLI::App& app, const CLI::App* command, const CLI::ParseError& failure) {
  const CLI::App& scope = command != nullptr ? *command : app;
  for (const std::string& argument : scope.remaining()) {
    if (argument.size() > 1 && argument.front() == '-') {
      return unknown("option", argument.substr(0, argument.find('=')), option_names(scope));
    }
    if (command == nullptr) {
      return unknown("command", argument, command_names(app));
    }
  }
  return failure.what();
}

// --version and `help [COMMAND]`, which every command line tool answers.
CLI::App* add_conventions(CLI::App& app, std::optional<std::string>& help_topic) {
  app.set_version_flag(
      "--version", std::string("plovrin ") + PLOVRIN_VERSION, "Print the version and exit");
  CLI::App* help = app.add_subcommand(HELP_COMMAND, "Print the help of plovrin or of one command.");
  help->add_option("command", help_topic, "The command to describe.");
  return help;
}

// Hidden from help: `--completion SHELL` ends the parse with `shell` set, to
// write the completion script made from this very definition.
void add_completion_option(CLI::App& app, std::optional<std::string>& shell) {
  app.add_option_function<std::string>(
         "--completion",
         [&shell](const std::string& name) {
           shell = name;
           throw CLI::Success();
         },
         "Write the completion script for SHELL.")
      ->type_name("SHELL")
      ->trigger_on_parse()
      ->group("");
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

// The completion script for `shell` on `out`, or a usage error when no
// script is written for it. (A check of the hidden option could not name it.)
ParseOutcome
write_completion(CLI::App& app, const std::string& shell, std::ostream& out, std::ostream& err) {
  try {
    out << completion::completion_script(app, shell);
    return ParseOutcome{std::nullopt, std::nullopt, 0};
  } catch (const completion::UnknownShell&) {
    return usage_error(app, nullptr, unknown("shell", shell, completion::completion_shells()), err);
  }
}

} // namespace

ParseOutcome parse_args(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App app{"", "plovrin"};
  build(app, options);
  std::optional<std::string> help_topic;
  CLI::App* help = add_conventions(app, help_topic);
  std::optional<std::string> completion_shell;
  add_completion_option(app, completion_shell);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // The help of the chosen sub-command, if any.
    out << app.help();
    return ParseOutcome{std::nullopt, std::nullopt, 0};
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << '\n';
    return ParseOutcome{std::nullopt, std::nullopt, 0};
  } catch (const CLI::Success&) {
    // What is left of the successful ends: --completion.
    return write_completion(app, *completion_shell, out, err);
  } catch (const CLI::ParseError& failure) {
    const auto parsed = app.get_subcommands();
    const CLI::App* command = parsed.empty() ? nullptr : parsed.front();
    return usage_error(app, command, problem(app, command, failure), err);
  }
  if (app.got_subcommand(help)) {
    if (!help_topic) {
      // Not app.help(): that describes the chosen sub-command, `help` itself.
      out << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
      return ParseOutcome{std::nullopt, std::nullopt, 0};
    }
    for (const CLI::App* topic : app.get_subcommands({})) {
      if (topic->get_name() == *help_topic) {
        out << topic->help("plovrin");
        return ParseOutcome{std::nullopt, std::nullopt, 0};
      }
    }
    return usage_error(app, help, unknown("command", *help_topic, command_names(app)), err);
  }
  const CLI::App* command = app.get_subcommands().front();
  if (options.address_problem) {
    return usage_error(app, command, *options.address_problem, err);
  }
  if (command->get_name() == REPORT_COMMAND) {
    return ParseOutcome{std::nullopt, options.report, 0};
  }
  const std::string service = command->get_name();
  const auto format = report::read_format(options.format.value_or("text"));
  return ParseOutcome{Command{Account{service, service, options.username, *options.chosen},
                              options.period,
                              format.value_or(report::OutputFormat::text)},
                      std::nullopt,
                      0};
}

} // namespace plovrin::cli
