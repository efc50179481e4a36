/*
 * Builds a fish script as a list of `complete` commands: a head that turns file completion off,
 * then the program's options and sub-command names, each guarded to apply only before a
 * sub-command is typed, then every sub-command's options, guarded by that sub-command having been
 * seen.
 */
#include <cli/completion/fish_script.hpp>
#include <cli/completion/script_text.hpp>

namespace plovrin::cli::completion {

namespace {

constexpr std::string_view HEAD = R"(# fish completion for @PROGRAM@
# Written by `@PROGRAM@ --completion fish`: regenerate it rather than edit it.

# No file names but where an option asks for one.
complete -c @PROGRAM_WORD@ -f
)";

// fish expands the conditions and the argument lists of `complete` when it
// completes: each word in them is quoted once for that and once for the script.
std::string expanded_later(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() ? "" : " ") + fish_word(word);
  }
  // Each word is quoted alone and joined by spaces, then the whole is quoted again; e.g. {"a b"}
  // gives 'a b', then '\'a b\''.
  return fish_word(text);
}

std::string option_line(const std::string& start, const OptionEntry& option) {
  std::string line = start;
  for (const std::string& name : option.names) {
    // A name starting with "--" is long, with both dashes dropped; any other is taken as short,
    // with one character dropped.
    line += name.rfind("--", 0) == 0 ? " -l " + fish_word(name.substr(2))
                                     : " -s " + fish_word(name.substr(1));
  }
  switch (option.value) {
  case ValueCompletion::None:
    break;
  case ValueCompletion::Text:
    line += " -x";
    break;
  case ValueCompletion::File:
    // -r requires a value; -F turns file names back on for this option, against the head's -f.
    line += " -r -F";
    break;
  case ValueCompletion::Choice:
    line += " -x -a " + expanded_later(option.choices);
    break;
  }
  return line + " -d " + fish_word(option.help) + "\n";
}

} // namespace

std::string fish_script(const CommandTree& tree) {
  const std::string program = "complete -c " + fish_word(tree.name);
  const std::string before_command = program + " -n " + expanded_later({"__fish_use_subcommand"});
  std::string script =
      filled(HEAD, {{"@PROGRAM@", tree.name}, {"@PROGRAM_WORD@", fish_word(tree.name)}});
  script += "\n";
  for (const OptionEntry& option : tree.options) {
    script += option_line(before_command, option);
  }
  for (const CommandEntry& command : tree.commands) {
    script += before_command + " -a " + expanded_later({command.name}) + " -d " +
              fish_word(command.help) + "\n";
  }
  for (const CommandEntry& command : tree.commands) {
    script += "\n";
    const std::string within =
        program + " -n " + expanded_later({"__fish_seen_subcommand_from", command.name});
    for (const OptionEntry& option : command.options) {
      script += option_line(within, option);
    }
  }
  return script;
}

} // namespace plovrin::cli::completion
