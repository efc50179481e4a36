/*
 * Renders a CommandTree as a bash completion script by filling the placeholders of one fixed
 * template. bash_script builds one case branch per command. The top-level branch is keyed on the
 * empty word, so it applies before any sub-command is typed, and a @SKIPPED@ branch lists the
 * top-level options that take a value. In the generated function, each branch first completes the
 * value of the option just before the cursor, then offers option names after a dash, else
 * sub-command names at the top level. branch, names_of and arguments build the shell text pieces.
 */
#include <cli/completion/bash_script.hpp>
#include <cli/completion/script_text.hpp>

#include <optional>

namespace plovrin::cli::completion {

namespace {

// Each @NAME@ is replaced in bash_script; the loop that finds the sub-command relies on the
// @SKIPPED@ branches to step over an option's value, which it would otherwise take as the command.
constexpr std::string_view BASH_SCRIPT =
    R"(# bash completion for @PROGRAM@                              -*- shell-script -*-
# Written by `@PROGRAM@ --completion bash`: regenerate it rather than edit it.

# Adds to COMPREPLY each argument that starts with the word being completed.
@FUNCTION@_offer()
{
    local word
    for word in "$@"; do
        [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
    done
}

# File names, with bash-completion's help when it is loaded.
@FUNCTION@_files()
{
    if declare -F _filedir >/dev/null; then
        _filedir
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

@FUNCTION@()
{
    local cur prev words cword split=false
    if declare -F _init_completion >/dev/null; then
        _init_completion -s || return
    else
        COMPREPLY=()
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
        cur=${words[cword]}
        prev=${words[cword - 1]}
        # Bash splits "--option=value" at the "=".
        if [[ $cur == = ]]; then
            cur=''
        elif [[ $prev == = ]]; then
            prev=${words[cword - 2]}
        fi
    fi

    # The sub-command: the first word before the cursor that is neither an
    # option nor the value of one.
    local command='' skip=false i
    for ((i = 1; i < cword; i++)); do
        if $skip; then
            skip=false
            continue
        fi
        case ${words[i]} in
@SKIPPED@        -*) ;;
        *)
            command=${words[i]}
            break
            ;;
        esac
    done

    case $command in
@COMMANDS@    esac
}

complete -F @FUNCTION@ @PROGRAM_WORD@
)";

// " a b": `words` as arguments of a command.
std::string arguments(const std::vector<std::string>& words) {
  // Each word gets a leading space, so the result can follow a function name directly; no words
  // give an empty string.
  std::string line;
  for (const std::string& word : words) {
    line += " " + sh_word(word);
  }
  return line;
}

// One branch of a case whose patterns are `indent` deep: "a | b)", its
// lines, ";;". None when there is no pattern.
std::string branch(const std::vector<std::string>& patterns,
                   const std::vector<std::string>& lines,
                   const std::string& indent) {
  // Returning nothing when there are no patterns keeps an empty `)` branch out of the script, and
  // names_of often yields none.
  if (patterns.empty()) {
    return "";
  }
  std::string text = indent;
  for (const std::string& pattern : patterns) {
    // The text is longer than the indent only once a pattern is in it, so only later patterns get
    // the separator: two names give `A | B)`.
    text += (text.size() > indent.size() ? " | " : "") + sh_word(pattern);
  }
  text += ")\n";
  for (const std::string& line : lines) {
    text += indent + "    " + line + "\n";
  }
  return text + indent + "    ;;\n";
}

// The names of the options that `value` completes, or that take a value at
// all when it is nothing.
std::vector<std::string> names_of(const std::vector<OptionEntry>& options,
                                  std::optional<ValueCompletion> value) {
  // With `value` empty, every option that takes any value counts, which the skip branch needs;
  // options with ValueCompletion::None never count.
  std::vector<std::string> names;
  for (const OptionEntry& option : options) {
    if (option.value != ValueCompletion::None && (!value || option.value == *value)) {
      names.insert(names.end(), option.names.begin(), option.names.end());
    }
  }
  return names;
}

// Completes the words of one command, the program's own when `commands` is
// given: the value of the option before the cursor, else its options (or
// the sub-commands).
std::string command_branch(const std::string& name,
                           const std::vector<OptionEntry>& options,
                           const std::string& function,
                           const std::optional<std::vector<std::string>>& commands) {
  const std::string indent = "        ";
  std::string values;
  for (const OptionEntry& option : options) {
    // Each choice option gets a branch of its own because its words differ, while file and text
    // options share one branch per kind.
    if (option.value == ValueCompletion::Choice) {
      values +=
          branch(option.names, {function + "_offer" + arguments(option.choices), "return"}, indent);
    }
  }
  values +=
      branch(names_of(options, ValueCompletion::File), {function + "_files", "return"}, indent);
  // Free-text values get a branch that only returns, so option names are not offered where a value
  // is expected.
  values += branch(names_of(options, ValueCompletion::Text), {"return"}, indent);

  std::vector<std::string> all_names;
  for (const OptionEntry& option : options) {
    all_names.insert(all_names.end(), option.names.begin(), option.names.end());
  }
  std::vector<std::string> lines;
  // The `case $prev` is left out entirely when no option of this command takes a value.
  if (!values.empty()) {
    lines.push_back("case $prev in\n" + values + indent + "esac");
  }
  // A split `--option=value` word is a value; if no branch above matched its option, nothing is
  // offered for it.
  lines.emplace_back("$split && return");
  lines.emplace_back("if [[ $cur == -* ]]; then");
  lines.push_back("    " + function + "_offer" + arguments(all_names));
  // Only the top-level branch offers sub-command names for a word without a dash.
  if (commands) {
    lines.emplace_back("else");
    lines.push_back("    " + function + "_offer" + arguments(*commands));
  }
  lines.emplace_back("fi");
  return branch({name}, lines, "    ");
}

} // namespace

std::string bash_script(const CommandTree& tree) {
  const std::string function = completion_function(tree.name);
  std::vector<std::string> names;
  for (const CommandEntry& command : tree.commands) {
    names.push_back(command.name);
  }
  // The empty name matches `$command` while no sub-command has been found before the cursor.
  std::string commands = command_branch("", tree.options, function, names);
  for (const CommandEntry& command : tree.commands) {
    commands += command_branch(command.name, command.options, function, std::nullopt);
  }
  // @SKIPPED@ uses the eight-space indent of the template's inner case and is empty when no
  // top-level option takes a value.
  return filled(
      BASH_SCRIPT,
      {{"@PROGRAM@", tree.name},
       {"@PROGRAM_WORD@", sh_word(tree.name)},
       {"@FUNCTION@", function},
       {"@SKIPPED@", branch(names_of(tree.options, std::nullopt), {"skip=true"}, "        ")},
       {"@COMMANDS@", commands}});
}

} // namespace plovrin::cli::completion
