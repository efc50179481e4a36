#pragma once

#include <cli/account.hpp>
#include <sources/source.hpp>

#include <memory>

namespace plovrin::cli {

// Constructs the source that the account's options are for.
std::unique_ptr<sources::ActivitySource> make_source(const Account& account);

} // namespace plovrin::cli
