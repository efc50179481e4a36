#pragma once

#include <string>
#include <vector>

namespace CLI {
class Option;
}

namespace plovrin::cli {

// Every name `option` answers to, as typed: long names first ("--quiet", "-q").
std::vector<std::string> option_names(const CLI::Option& option);

} // namespace plovrin::cli
