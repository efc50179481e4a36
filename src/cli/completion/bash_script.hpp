#pragma once

#include <cli/completion/command_tree.hpp>

#include <string>

namespace plovrin::cli::completion {

// The bash completion script of `tree`.
std::string bash_script(const CommandTree& tree);

} // namespace plovrin::cli::completion
