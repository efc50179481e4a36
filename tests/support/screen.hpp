#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::testing {

// What a terminal of `columns` × `rows` shows after the bytes it was sent:
// printable text with automatic wrapping at the right edge, line feeds (with
// the carriage return a terminal's usual output processing adds), carriage
// returns, and the cursor-up and erase sequences a progress display uses.
// Rows that scroll off the top are kept as the scrollback.
class Screen {
public:
  Screen(std::size_t columns, std::size_t rows);

  void feed(std::string_view bytes);

  // Each row's text, blanks at the end left out.
  std::vector<std::string> rows() const;
  // The rows' text that is not blank, top to bottom.
  std::vector<std::string> shown() const;
  const std::vector<std::string>& scrollback() const { return scrollback_; }
  // How often text ran past the right edge onto the next row.
  std::size_t wraps() const { return wraps_; }

private:
  void put(std::string_view character, std::size_t width);
  void line_feed();
  void control_sequence(std::string_view parameters, char final);

  std::size_t columns_;
  std::vector<std::vector<std::string>> cells_;
  std::vector<std::string> scrollback_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  bool wrap_pending_ = false;
  std::size_t wraps_ = 0;
};

} // namespace plovrin::testing
