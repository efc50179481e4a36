#pragma once

#include <model/failure.hpp>

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace plovrin::cli::completion {

// A shell that no completion script is written for.
class UnknownShell : public Failure {
public:
  explicit UnknownShell(const std::string& message) : Failure("UnknownShell", message) {}
};

// The shells that completion scripts are written for: bash, zsh and fish.
std::vector<std::string> completion_shells();

// The completion script of the command line `app` for `shell`, one of
// completion_shells(). `app` is not changed (see command_tree).
std::string completion_script(CLI::App& app, const std::string& shell);

} // namespace plovrin::cli::completion
