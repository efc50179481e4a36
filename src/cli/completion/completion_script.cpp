/*
 * Picks a script writer by exact shell name from one fixed table and feeds it the command tree
 * read from the app; the same table gives the list of shell names, in its order.
 */
#include <cli/completion/bash_script.hpp>
#include <cli/completion/completion_script.hpp>
#include <cli/completion/fish_script.hpp>
#include <cli/completion/zsh_script.hpp>

#include <array>
#include <utility>

namespace plovrin::cli::completion {

namespace {

using Writer = std::string (*)(const CommandTree&);

constexpr std::array<std::pair<const char*, Writer>, 3> WRITERS = {{
    {"bash", bash_script},
    {"zsh", zsh_script},
    {"fish", fish_script},
}};

} // namespace

std::vector<std::string> completion_shells() {
  std::vector<std::string> shells;
  shells.reserve(WRITERS.size());
  for (const auto& [shell, write] : WRITERS) {
    shells.emplace_back(shell);
  }
  return shells;
}

std::string completion_script(CLI::App& app, const std::string& shell) {
  for (const auto& [name, write] : WRITERS) {
    if (name == shell) {
      return write(command_tree(app));
    }
  }
  // Reached when no entry matches; names compare exactly, so "Bash" or "bash " also fail.
  throw UnknownShell("no completion script for the shell '" + shell + "'");
}

} // namespace plovrin::cli::completion
