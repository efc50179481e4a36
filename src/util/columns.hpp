#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plovrin::util {

// How many terminal columns a line of UTF-8 text takes: wide and full-width
// characters two, combining marks and format characters none, others one.
std::size_t columns_of(std::string_view text);

// The text cut so that it takes at most `columns` columns, its last one "…"
// when it was cut: a line longer than the terminal would wrap onto a row of
// its own.
std::string cut_to_columns(std::string_view text, std::size_t columns);

} // namespace plovrin::util
