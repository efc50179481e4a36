#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace plovrin::cli::completion {

// What the value of an option is completed with.
enum class ValueCompletion {
  None,   // a flag: it takes no value
  Text,   // a value of the user's own: nothing to offer
  Choice, // one of `choices`
  File,   // a file name
};

struct OptionEntry {
  std::vector<std::string> names; // as typed: "--quiet", "-q"
  std::string help;
  ValueCompletion value = ValueCompletion::None;
  std::vector<std::string> choices{};
  std::vector<std::string> excludes{}; // the names of the options it cannot go with
};

// A positional argument; nothing is offered for it, its name and help are shown.
struct ArgumentEntry {
  std::string name;
  std::string help;
  bool repeated = false;
};

struct CommandEntry {
  std::string name;
  std::string help;
  std::vector<OptionEntry> options{};
  std::vector<ArgumentEntry> arguments{};
};

// The program: its own options and its sub-commands.
struct CommandTree {
  std::string name;
  std::vector<OptionEntry> options{};
  std::vector<CommandEntry> commands{};
};

// What completing a command line of `app` needs to know, read from its
// definition. Hidden options (in no help group) are left out. The choices
// are the words that a check of the option lists (CLI::IsMember, the keys of
// a CLI::Transformer); an option whose value name is PERIOD_VALUE offers the
// period words; one whose value name is FILE_VALUE, or that is checked to be
// an existing file, completes file names. Sub-commands of sub-commands are
// not read: plovrin has none. `app` is not changed; CLI11 lists an option's
// checks only to a caller that may change them.
CommandTree command_tree(CLI::App& app);

} // namespace plovrin::cli::completion
