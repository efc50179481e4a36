#pragma once

#include <cli/args.hpp>
#include <sources/source.hpp>

#include <memory>

namespace plovrin::cli {

// Constructs the source that the sub-command names, with its options.
std::unique_ptr<sources::ActivitySource> make_source(const Options& options);

} // namespace plovrin::cli
