#pragma once

#include <cli/completion/command_tree.hpp>

#include <string>

namespace plovrin::cli::completion {

// The fish completion script of `tree`.
std::string fish_script(const CommandTree& tree);

} // namespace plovrin::cli::completion
