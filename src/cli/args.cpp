#include <CLI/CLI.hpp>
#include <cli/args.hpp>
#include <cli/closest_name.hpp>
#include <model/named_period.hpp>
#include <sources/toolkit/text.hpp>

#include <ostream>

namespace plovrin::cli {

namespace {

constexpr const char* HELP_COMMAND = "help";

// Everything the sub-commands can set; the chosen one's part becomes the account.
struct Options {
  std::string username;
  PeriodOptions period;
  sources::launchpad::LaunchpadOptions launchpad;
  sources::github::GitHubOptions github;
  sources::gitlab::GitLabOptions gitlab;
  sources::debian_bts::DebianBtsOptions bts;
  // Set by the sub-command that was given, once its options are read.
  std::optional<SourceOptions> chosen;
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

void add_window_options(CLI::App& command, Options& options) {
  CLI::Option* since =
      command.add_option("--since",
                         options.period.since,
                         "Inclusive start as an ISO date/datetime (UTC). Default: 7 days ago.");
  CLI::Option* until =
      command.add_option("--until",
                         options.period.until,
                         "Inclusive end as an ISO date/datetime (UTC). Default: today.");
  command
      .add_option("--period",
                  options.period.period,
                  "A named window instead of --since/--until (UTC, weeks from Monday): today, "
                  "yesterday, this-week, last-week, this-month, last-month, this-quarter, "
                  "last-quarter, this-year, last-year, or 2024-W05, 2024-03, 2024-Q1, 2024.")
      ->type_name("NAME")
      ->excludes(since)
      ->excludes(until)
      ->check(period_name_check);
}

template <class SourceOptionsOf>
CLI::App* add_source_command(CLI::App& app,
                             Options& options,
                             const std::string& name,
                             const std::string& help,
                             const std::string& username_help,
                             SourceOptionsOf options_of) {
  CLI::App* command = app.add_subcommand(name, help);
  command->callback(
      [&options, options_of] { options.chosen = SourceOptions{options_of(options)}; });
  command->add_option("username", options.username, username_help)->required();
  add_window_options(*command, options);
  return command;
}

void build(CLI::App& app, Options& options) {
  using sources::gitlab::PUBLIC_HOST;
  using sources::gitlab::PUBLIC_URL;

  app.description("Summarize a user's activity for last week (or a custom range).");
  app.require_subcommand(1);

  CLI::App* launchpad = add_source_command(app,
                                           options,
                                           "launchpad",
                                           "Launchpad activity.",
                                           "Launchpad username (the ~name).",
                                           [](const Options& all) { return all.launchpad; });
  launchpad->add_flag(
      "--anonymous", options.launchpad.anonymous, "Anonymous access: public data only, no OAuth.");
  launchpad->add_option(
      "--credentials-file", options.launchpad.credentials_file, "OAuth token file path.");
  launchpad->add_option("--service", options.launchpad.service)
      ->check(CLI::IsMember({"production", "staging"}))
      ->type_name("{production,staging}");
  launchpad
      ->add_option("--service-root",
                   options.launchpad.service_root,
                   "Launchpad web service root URL; overrides --service (e.g. a test instance).")
      ->type_name("URL");

  CLI::App* github = add_source_command(
      app, options, "github", "GitHub activity.", "GitHub username.", [](const Options& all) {
        return all.github;
      });
  github->add_option(
      "--token", options.github.token, "GitHub token (or set GITHUB_TOKEN env var).");
  github
      ->add_option("--api-url",
                   options.github.api_url,
                   "GitHub REST API root (default: https://api.github.com; GitHub Enterprise "
                   "Server: https://HOST/api/v3).")
      ->type_name("URL");

  CLI::App* gitlab = add_source_command(app,
                                        options,
                                        "gitlab",
                                        std::string("GitLab activity (") + PUBLIC_HOST +
                                            " or any self-hosted instance, e.g. Debian Salsa).",
                                        "GitLab username.",
                                        [](const Options& all) { return all.gitlab; });
  gitlab->add_option("--url",
                     options.gitlab.url,
                     std::string("Base URL of the GitLab instance (default: ") + PUBLIC_URL + ").");
  gitlab->add_option("--token", options.gitlab.token, "API token (overrides env discovery).");
  gitlab
      ->add_option("--token-env",
                   options.gitlab.token_env,
                   "Env var holding the API token (see README for discovery order).")
      ->type_name("VAR");

  CLI::App* bts = add_source_command(app,
                                     options,
                                     "bts",
                                     "Debian Bug Tracking System activity.",
                                     "Email address used on Debian bugs (submitter/owner).",
                                     [](const Options& all) { return all.bts; });
  bts->add_option("--server",
                  options.bts.server,
                  "Bug tracker web address used in bug links (default: https://bugs.debian.org).")
      ->type_name("URL");
  bts->add_option("--soap-url",
                  options.bts.soap_url,
                  "SOAP endpoint of the bug tracker (default: "
                  "https://bugs.debian.org/cgi-bin/soap.cgi).")
      ->type_name("URL");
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

// "--token", "-h": every name the options of `command` answer to.
std::vector<std::string> option_names(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      names.push_back("--" + name);
    }
    for (const std::string& name : option->get_snames()) {
      names.push_back("-" + name);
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
  std::string message = "unknown " + what + " " + sources::quoted(name);
  if (const auto close = closest_name(name, known)) {
    message += " (did you mean " + sources::quoted(*close) + "?)";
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

} // namespace

ParseOutcome parse_args(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App app{"", "plovrin"};
  build(app, options);
  std::optional<std::string> help_topic;
  CLI::App* help = add_conventions(app, help_topic);
  const auto usage_error = [&](const CLI::App* command, const std::string& message) {
    err << usage_line(app, command) << '\n'
        << "plovrin" << (command ? " " + command->get_name() : "") << ": error: " << message
        << '\n';
    return ParseOutcome{std::nullopt, 2};
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // The help of the chosen sub-command, if any.
    out << app.help();
    return ParseOutcome{std::nullopt, 0};
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << '\n';
    return ParseOutcome{std::nullopt, 0};
  } catch (const CLI::ParseError& failure) {
    const auto parsed = app.get_subcommands();
    const CLI::App* command = parsed.empty() ? nullptr : parsed.front();
    return usage_error(command, problem(app, command, failure));
  }
  if (app.got_subcommand(help)) {
    if (!help_topic) {
      // Not app.help(): that describes the chosen sub-command, `help` itself.
      out << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
      return ParseOutcome{std::nullopt, 0};
    }
    for (const CLI::App* topic : app.get_subcommands({})) {
      if (topic->get_name() == *help_topic) {
        out << topic->help("plovrin");
        return ParseOutcome{std::nullopt, 0};
      }
    }
    return usage_error(help, unknown("command", *help_topic, command_names(app)));
  }
  const std::string service = app.get_subcommands().front()->get_name();
  return ParseOutcome{
      Command{Account{service, service, options.username, *options.chosen}, options.period}, 0};
}

} // namespace plovrin::cli
