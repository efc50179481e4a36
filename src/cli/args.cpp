#include <CLI/CLI.hpp>
#include <cli/args.hpp>
#include <cli/completion/completion_script.hpp>
#include <cli/format_option.hpp>
#include <cli/max_requests_option.hpp>
#include <cli/option_names.hpp>
#include <cli/report_request.hpp>
#include <cli/sections_option.hpp>
#include <cli/shape_options.hpp>
#include <cli/timeout_option.hpp>
#include <model/named_period.hpp>
#include <sources/value_names.hpp>
#include <util/closest_name.hpp>
#include <util/web_address.hpp>

#include <algorithm>
#include <ostream>

namespace plovrin::cli {

namespace {

constexpr const char* HELP_COMMAND = "help";

// Everything the sub-commands can set; the chosen one's part becomes the account.
struct Options {
  explicit Options(const sources::ServiceList& services) {
    for (const sources::Service* service : services) {
      settings.push_back(service->default_settings());
    }
  }

  // The user of a service that takes one, the users of one that takes several.
  std::string user;
  std::vector<std::string> users;
  PeriodOptions period;
  std::optional<std::string> format;
  std::vector<std::string> sections;
  EntryFilter filter;
  std::optional<TimeZone> zone;
  std::optional<std::chrono::seconds> timeout;
  std::optional<int> max_requests;
  // The settings of each service, in list order; the options bind to them,
  // so they are made once, before any option is declared.
  std::vector<sources::Settings> settings;
  ReportRequest report;
  // What is wrong with the first value the options cannot take: an address
  // that is not a web address, an unknown section.
  std::optional<std::string> value_problem;
};

// Reads the period once, into `named`. An empty text counts as not given, as
// with --since and --until.
std::string period_name_check(const std::string& text, std::optional<NamedPeriod>& named) {
  if (text.empty()) {
    return {};
  }
  try {
    named = read_named_period(text);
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
  CLI::Option* since = command.add_option(
      "--since",
      period.since,
      "Inclusive start as an ISO date/datetime (UTC, or the --tz zone). Default: 7 days ago.");
  CLI::Option* until = command.add_option("--until",
                                          period.until,
                                          "Exclusive end as an ISO date/datetime (UTC, or the --tz "
                                          "zone). Default: tomorrow, so today is included.");
  command
      .add_option("--period",
                  period.period,
                  "A named window instead of --since/--until (UTC or the --tz zone, weeks from "
                  "Monday): today, "
                  "yesterday, this-week, last-week, this-month, last-month, this-quarter, "
                  "last-quarter, this-year, last-year, or 2024-W05, 2024-03, 2024-Q1, 2024.")
      ->type_name(sources::PERIOD_VALUE)
      ->excludes(since)
      ->excludes(until)
      ->check([&period](const std::string& text) { return period_name_check(text, period.named); });
}

// Declares each option of one service's settings on its sub-command.
class OptionBinder : public sources::OptionVisitor {
public:
  OptionBinder(CLI::App& command, Options& options) : command_(command), options_(options) {}

  void text(const sources::OptionInfo& option, std::string& field) override {
    declare(option, command_.add_option("--" + option.name, field, option.help));
  }
  void text(const sources::OptionInfo& option, std::optional<std::string>& field) override {
    declare(option, command_.add_option("--" + option.name, field, option.help));
  }
  void flag(const sources::OptionInfo& option, bool& field) override {
    declare(option, command_.add_flag("--" + option.name, field, option.help));
  }

private:
  void declare(const sources::OptionInfo& declared, CLI::Option* option) {
    if (!declared.details.value_name.empty()) {
      option->type_name(declared.details.value_name);
    }
    if (declared.kind == sources::ValueKind::Choice) {
      // No description: the value name lists the choices already.
      option->check(CLI::IsMember(declared.details.choices).description(""));
    }
    if (declared.kind == sources::ValueKind::Address) {
      option->each([&options = options_, flag = "--" + declared.name](const std::string& value) {
        if (!options.value_problem && !util::is_web_address(value)) {
          options.value_problem = util::web_address_problem(flag, value);
        }
      });
    }
  }

  CLI::App& command_;
  Options& options_;
};

// Declares the sub-command of one service.
void add_service(CLI::App& app,
                 Options& options,
                 const sources::Service& service,
                 sources::Settings& settings) {
  CLI::App* command = app.add_subcommand(service.command(), service.help());
  (service.several_users()
       ? command->add_option(service.user_name(), options.users, service.user_help())
       : command->add_option(service.user_name(), options.user, service.user_help()))
      ->required()
      ->check(user_name_check);
  add_window_options(*command, options.period);
  add_format_option(*command, options.format, "Default: text.");
  add_sections_option(*command,
                      options.sections,
                      sources::section_names(service.sections()),
                      options.value_problem);
  add_filter_options(*command, options.filter);
  add_zone_option(*command, options.zone, options.value_problem);
  add_timeout_option(*command, options.timeout, "Default: 300.");
  add_max_requests_option(*command, options.max_requests, "Default: 4.");
  OptionBinder binder(*command, options);
  service.visit(settings, binder);
}

void build(CLI::App& app, Options& options, const sources::ServiceList& services) {
  app.description("Summarize a user's activity over the last seven days and today (or a named "
                  "period, or a custom range).");
  app.require_subcommand(1);
  // The everyday command comes first.
  add_report_command(app, options.report);
  for (std::size_t index = 0; index < services.size(); ++index) {
    add_service(app, options, *services[index], options.settings[index]);
  }
  CLI::App& report = *app.get_subcommand(REPORT_COMMAND);
  add_sections_option(
      report, options.report.sections, sources::section_names(services), options.value_problem);
  add_filter_options(report, options.report.filter);
  add_zone_option(report, options.report.zone, options.value_problem);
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
std::vector<std::string> visible_option_names(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_group().empty()) {
      const std::vector<std::string> own = option_names(*option);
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

// What was wrong with the command line: a misspelt option or command by
// name, as that is what the user has to mend; CLI11's own text otherwise.
std::string problem(const CLI::App& app, const CLI::App* command, const CLI::ParseError& failure) {
  const CLI::App& scope = command != nullptr ? *command : app;
  for (const std::string& argument : scope.remaining()) {
    if (argument.size() > 1 && argument.front() == '-') {
      return util::unknown_name(
          "option", argument.substr(0, argument.find('=')), visible_option_names(scope));
    }
    if (command == nullptr) {
      return util::unknown_name("command", argument, command_names(app));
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

// Ends the program's own help; set once every command is declared, as each
// command takes the footer it finds when it is made.
void add_examples(CLI::App& app) {
  app.footer("Examples:\n"
             "  plovrin report                         Every configured account, the last seven "
             "days and today.\n"
             "  plovrin report --period last-week      The same for last week (Monday to Sunday).\n"
             "  plovrin github octocat --format json   One GitHub user, as JSON for scripts.");
}

// The program's own help: its commands and the examples.
std::string overview(const CLI::App& app) {
  // Not app.help(): once a sub-command is chosen, that describes the sub-command.
  return app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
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
    return usage_error(
        app, nullptr, util::unknown_name("shell", shell, completion::completion_shells()), err);
  }
}

} // namespace

ParseOutcome parse_args(int argc,
                        const char* const* argv,
                        const sources::ServiceList& services,
                        std::ostream& out,
                        std::ostream& err) {
  Options options(services);
  CLI::App app{"", "plovrin"};
  build(app, options, services);
  std::optional<std::string> help_topic;
  CLI::App* help = add_conventions(app, help_topic);
  std::optional<std::string> completion_shell;
  add_completion_option(app, completion_shell);
  add_examples(app);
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
    if (argc <= 1) {
      // Nothing asked for: what there is to ask, where a usage error goes.
      err << overview(app);
      return ParseOutcome{std::nullopt, std::nullopt, 2};
    }
    const auto parsed = app.get_subcommands();
    const CLI::App* command = parsed.empty() ? nullptr : parsed.front();
    return usage_error(app, command, problem(app, command, failure), err);
  }
  if (app.got_subcommand(help)) {
    if (help_topic == SECTIONS_TOPIC) {
      out << sections_help(services);
      return ParseOutcome{std::nullopt, std::nullopt, 0};
    }
    if (!help_topic) {
      out << overview(app);
      return ParseOutcome{std::nullopt, std::nullopt, 0};
    }
    for (const CLI::App* topic : app.get_subcommands({})) {
      if (topic->get_name() == *help_topic) {
        out << topic->help("plovrin");
        return ParseOutcome{std::nullopt, std::nullopt, 0};
      }
    }
    return usage_error(
        app, help, util::unknown_name("command", *help_topic, command_names(app)), err);
  }
  const CLI::App* command = app.get_subcommands().front();
  if (options.value_problem) {
    return usage_error(app, command, *options.value_problem, err);
  }
  // A lone bound is a mistake in the command line itself, whatever the day.
  if (const auto lone = lone_bound_problem(
          command->get_name() == REPORT_COMMAND ? options.report.period : options.period)) {
    return usage_error(app, command, *lone, err);
  }
  if (command->get_name() == REPORT_COMMAND) {
    return ParseOutcome{std::nullopt, options.report, 0};
  }
  const auto chosen = std::find(
      services.begin(), services.end(), sources::find_service(services, command->get_name()));
  const auto index = static_cast<std::size_t>(chosen - services.begin());
  // An empty --period counts as not given.
  if (options.period.period && options.period.period->empty()) {
    options.period.period.reset();
  }
  const auto format = report::read_format(options.format.value_or("text"));
  return ParseOutcome{
      Command{sources::Account{(*chosen)->command(),
                               *chosen,
                               (*chosen)->several_users() ? options.users
                                                          : std::vector<std::string>{options.user},
                               std::move(options.settings[index]),
                               sources::SectionChoice(options.sections),
                               options.filter,
                               options.zone,
                               options.timeout,
                               options.max_requests},
              options.period,
              format.value_or(report::OutputFormat::text)},
      std::nullopt,
      0};
}

} // namespace plovrin::cli
