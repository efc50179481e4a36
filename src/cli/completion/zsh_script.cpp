/*
 * Fills one zsh completion function template: its _arguments takes the program's options and sends
 * the first word to a command state that lists sub-commands, and later words to an argument state
 * that runs a nested _arguments for the sub-command typed. ArgumentList turns entries into
 * _arguments specs and collects their choice arrays; all lists share one counter, so array names
 * never clash across the script.
 */
#include <cli/completion/script_text.hpp>
#include <cli/completion/zsh_script.hpp>

namespace plovrin::cli::completion {

namespace {

constexpr std::string_view ZSH_SCRIPT = R"(#compdef @PROGRAM@
# Written by `@PROGRAM@ --completion zsh`: regenerate it rather than edit it.

@FUNCTION@() {
  local curcontext=$curcontext state state_descr line ret=1
  local -a commands
  typeset -A opt_args
@PROGRAM_CHOICES@
  _arguments -C -S \
@PROGRAM_OPTIONS@    ': :->command' \
    '*:: :->argument' && ret=0

  case $state in
    (command)
      commands=(
@COMMANDS@      )
      _describe -t commands @COMMANDS_MESSAGE@ commands && ret=0
      ;;
    (argument)
      curcontext=${curcontext%:*:*}:@CONTEXT@-$words[1]:
      case $words[1] in
@COMMAND_ARGUMENTS@      esac
      ;;
  esac
  return ret
}

if [[ $funcstack[1] == @FUNCTION@ ]]; then
  @FUNCTION@ "$@"
else
  compdef @FUNCTION@ @PROGRAM_WORD@
fi
)";

// `text` with a backslash before each of `special` and before each backslash.
std::string escaped(std::string_view text, std::string_view special) {
  std::string result;
  for (const char c : text) {
    if (c == '\\' || special.find(c) != std::string_view::npos) {
      result += '\\';
    }
    result += c;
  }
  return result;
}

// A message of _arguments ends at a colon, and is shown with prompt escapes ("%B").
std::string message(std::string_view text) {
  std::string result;
  for (const char c : escaped(text, ":")) {
    // A percent is doubled so prompt expansion shows it literally: "50%" becomes "50%%".
    result += c == '%' ? "%%" : std::string(1, c);
  }
  return result;
}

// The arguments of _arguments for some options and arguments, and the
// arrays that hold the values of their choices: choices_1, choices_2 …
class ArgumentList {
public:
  explicit ArgumentList(int& arrays) : arrays_(arrays) {}

  void add(const OptionEntry& option) {
    std::string excluded = "(";
    for (const auto* names : {&option.names, &option.excludes}) {
      for (const std::string& name : *names) {
        // The option's own names and those it excludes share one group, e.g. "(--quiet -q
        // --verbose)", so once any of them is on the line zsh offers none of them.
        excluded += (excluded.size() > 1 ? " " : "") + name;
      }
    }
    excluded += ")";
    const std::string& name = option.names.front();
    // The label is the first name without its leading dashes: "credentials-file" for
    // "--credentials-file".
    const std::string label = message(name.substr(name.find_first_not_of('-')));
    std::string value;
    switch (option.value) {
    case ValueCompletion::None:
      break;
    case ValueCompletion::Text:
      // The empty action "( )" offers nothing but still shows the label while the user types a
      // value.
      value = ":" + label + ":( )";
      break;
    case ValueCompletion::File:
      value = ":" + label + ":_files";
      break;
    case ValueCompletion::Choice:
      value = ":" + label + ":compadd -a " + choice_array(option.choices);
      break;
    }
    for (const std::string& each : option.names) {
      // One spec per name; "=" after a value-taking name lets the value follow as "--name=value"
      // or as the next word.
      arguments_.push_back(excluded + each + (option.value == ValueCompletion::None ? "" : "=") +
                           "[" + escaped(option.help, "[]") + "]" + value);
    }
  }

  void add(const ArgumentEntry& argument) {
    // A "*" lets a repeated argument be given any number of times; the help, or the name if help
    // is empty, is the message.
    arguments_.push_back(std::string(argument.repeated ? "*" : "") + ":" +
                         message(argument.help.empty() ? argument.name : argument.help) + ":( )");
  }

  // The declarations of the arrays, one a line, with `indent`.
  std::string choice_lines(const std::string& indent) const {
    std::string lines;
    for (const std::string& array : arrays_text_) {
      lines += indent + "local -a " + array + "\n";
    }
    return lines;
  }

  // The arguments as continued lines of _arguments, with `indent`.
  std::string argument_lines(const std::string& indent) const {
    std::string lines;
    for (const std::string& argument : arguments_) {
      // Each spec ends in a line continuation, so the text after these lines must carry on the
      // _arguments call.
      lines += indent + sh_word(argument) + " \\\n";
    }
    return lines;
  }

private:
  std::string choice_array(const std::vector<std::string>& values) {
    std::string name = "choices_" + std::to_string(++arrays_);
    std::string array = name + "=(";
    for (const std::string& value : values) {
      // A space goes before every value but the first, and the first is recognised by the array
      // text still ending in "(".
      array += (array.back() == '(' ? "" : " ") + sh_word(value);
    }
    arrays_text_.push_back(array + ")");
    return name;
  }

  int& arrays_;
  std::vector<std::string> arguments_;
  std::vector<std::string> arrays_text_;
};

std::string command_arguments(const CommandTree& tree, int& arrays) {
  std::string text;
  for (const CommandEntry& command : tree.commands) {
    ArgumentList arguments(arrays);
    for (const OptionEntry& option : command.options) {
      arguments.add(option);
    }
    for (const ArgumentEntry& argument : command.arguments) {
      arguments.add(argument);
    }
    // Each sub-command becomes a case branch that declares its own choice arrays locally, then
    // runs _arguments on its specs.
    text += "        (" + sh_word(command.name) + ")\n" + arguments.choice_lines("          ") +
            "          _arguments -S \\\n" + arguments.argument_lines("            ") +
            "            && ret=0\n          ;;\n";
  }
  return text;
}

} // namespace

std::string zsh_script(const CommandTree& tree) {
  const std::string function = completion_function(tree.name);
  int arrays = 0;
  ArgumentList program(arrays);
  for (const OptionEntry& option : tree.options) {
    program.add(option);
  }
  std::string commands;
  for (const CommandEntry& command : tree.commands) {
    // A _describe entry is name:help, so colons in the name are escaped to keep the name from
    // ending early.
    commands += "        " + sh_word(escaped(command.name, ":") + ":" + command.help) + "\n";
  }
  // The context drops the function's leading underscore, e.g. "plovrin" from "_plovrin".
  return filled(ZSH_SCRIPT,
                {{"@PROGRAM@", tree.name},
                 {"@PROGRAM_WORD@", sh_word(tree.name)},
                 {"@FUNCTION@", function},
                 {"@CONTEXT@", function.substr(1)},
                 {"@PROGRAM_CHOICES@", program.choice_lines("  ")},
                 {"@PROGRAM_OPTIONS@", program.argument_lines("    ")},
                 {"@COMMANDS@", commands},
                 {"@COMMANDS_MESSAGE@", sh_word(tree.name + " command")},
                 {"@COMMAND_ARGUMENTS@", command_arguments(tree, arrays)}});
}

} // namespace plovrin::cli::completion
