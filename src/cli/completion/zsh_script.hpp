#pragma once

#include <cli/completion/command_tree.hpp>

#include <string>

namespace plovrin::cli::completion {

// The zsh completion script of `tree`.
std::string zsh_script(const CommandTree& tree);

} // namespace plovrin::cli::completion
