#include <CLI/CLI.hpp>
#include <cli/completion/command_tree.hpp>
#include <cli/option_names.hpp>
#include <model/named_period.hpp>
#include <sources/value_names.hpp>

#include <algorithm>

namespace plovrin::cli::completion {

namespace {

bool hidden(const CLI::Option& option) { return option.get_group().empty(); }

// Help as the shells show it beside a name: on one line.
std::string one_line(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      c = ' ';
    }
  }
  return text;
}

// The value name shown in help, without the descriptions of checks that
// CLI11 appends to it (":{a,b}").
std::string value_name(const CLI::Option& option) {
  const std::string shown = option.get_type_name();
  return shown.substr(0, shown.find(':'));
}

// How each check of `option` describes itself in help. CLI11 has no count of
// an option's checks: asking for one past the last raises OptionNotFound.
std::vector<std::string> check_descriptions(CLI::Option& option) {
  std::vector<std::string> descriptions;
  for (int index = 0;; ++index) {
    try {
      descriptions.push_back(option.get_validator(index)->get_description());
    } catch (const CLI::OptionNotFound&) {
      return descriptions;
    }
  }
}

// The words a check or a value name lists as accepted: "{a,b}" of
// CLI::IsMember or of a value name; the keys of
// "{a->1,b->2}" of CLI::Transformer and of "value in {a->1,b->2} OR {1,2}"
// of CLI::CheckedTransformer. Nothing for any other description.
std::vector<std::string> listed_words(std::string_view description) {
  constexpr std::string_view checked = "value in ";
  if (description.substr(0, checked.size()) == checked) {
    description = description.substr(checked.size());
    description = description.substr(0, description.find(" OR {"));
  }
  if (description.size() < 3 || description.front() != '{' || description.back() != '}') {
    return {};
  }
  std::vector<std::string> words;
  description = description.substr(1, description.size() - 2);
  for (std::size_t start = 0; start <= description.size();) {
    const std::size_t end = std::min(description.find(',', start), description.size());
    const std::string_view item = description.substr(start, end - start);
    words.emplace_back(item.substr(0, item.find("->")));
    start = end + 1;
  }
  return words;
}

// File names go after a FILE value, and after the checks that want an existing path.
bool takes_path(const std::string& name, const std::vector<std::string>& descriptions) {
  return name == sources::FILE_VALUE ||
         std::any_of(descriptions.begin(), descriptions.end(), [](const std::string& description) {
           return description == "FILE" || description == "DIR" || description == "PATH(existing)";
         });
}

OptionEntry option_entry(CLI::Option& option) {
  OptionEntry entry{option_names(option), one_line(option.get_description())};
  for (const CLI::Option* excluded : option.get_excludes()) {
    const std::vector<std::string> names = option_names(*excluded);
    entry.excludes.insert(entry.excludes.end(), names.begin(), names.end());
  }
  // CLI11 keeps them in a set of pointers: sorted, the script is the same on every build.
  std::sort(entry.excludes.begin(), entry.excludes.end());
  if (option.get_items_expected_max() == 0) {
    return entry;
  }
  const std::vector<std::string> descriptions = check_descriptions(option);
  for (const std::string& description : descriptions) {
    if (entry.choices.empty()) {
      entry.choices = listed_words(description);
    }
  }
  const std::string shown = value_name(option);
  // A check without a description leaves the choices to the value name.
  if (entry.choices.empty()) {
    entry.choices = listed_words(shown);
  }
  if (!entry.choices.empty()) {
    entry.value = ValueCompletion::Choice;
  } else if (shown == sources::PERIOD_VALUE) {
    entry.value = ValueCompletion::Choice;
    for (const std::string_view word : period_words()) {
      entry.choices.emplace_back(word);
    }
  } else if (takes_path(shown, descriptions)) {
    entry.value = ValueCompletion::File;
  } else {
    entry.value = ValueCompletion::Text;
  }
  return entry;
}

std::vector<OptionEntry> option_entries(CLI::App& command) {
  std::vector<OptionEntry> entries;
  for (CLI::Option* option : command.get_options()) {
    if (!option->get_positional() && !hidden(*option)) {
      entries.push_back(option_entry(*option));
    }
  }
  return entries;
}

CommandEntry command_entry(CLI::App& command) {
  CommandEntry entry{
      command.get_name(), one_line(command.get_description()), option_entries(command), {}};
  for (const CLI::Option* option : command.get_options()) {
    if (option->get_positional()) {
      entry.arguments.push_back({option->get_name(),
                                 one_line(option->get_description()),
                                 option->get_items_expected_max() > 1});
    }
  }
  return entry;
}

} // namespace

CommandTree command_tree(CLI::App& app) {
  CommandTree tree{app.get_name(), option_entries(app), {}};
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    if (!command->get_group().empty()) {
      tree.commands.push_back(command_entry(*command));
    }
  }
  return tree;
}

} // namespace plovrin::cli::completion
