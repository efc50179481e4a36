/*
 * Emulates a terminal screen as a grid of cells, each holding one character's bytes. feed splits
 * the input into control sequences, carriage returns, line feeds and UTF-8 characters; put writes
 * characters with delayed wrapping, line_feed moves down or scrolls the top row into the
 * scrollback, and control_sequence handles cursor-up and erasing. row_, column_ and wrap_pending_
 * keep the cursor between feeds.
 */
#include <support/screen.hpp>
#include <util/columns.hpp>

#include <algorithm>
#include <string>

namespace plovrin::testing {

namespace {

// Empty cells count as blanks; blanks at the end are dropped.
std::string text_of(const std::vector<std::string>& cells) {
  std::string text;
  for (const auto& cell : cells) {
    text += cell.empty() ? " " : cell;
  }
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

// Bytes per character from the lead byte; continuation bytes and others below 0xC0 count as one.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  return lead >= 0xC0 ? 2 : 1;
}

} // namespace

Screen::Screen(std::size_t columns, std::size_t rows)
    : columns_(columns), cells_(rows, std::vector<std::string>(columns)) {}

void Screen::feed(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const char byte = bytes[pos];
    if (byte == '\033' && pos + 1 < bytes.size() && bytes[pos + 1] == '[') {
      std::size_t end = pos + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) {
        ++end;
      }
      // A sequence with no final byte in these bytes is dropped, and with it the rest of the
      // bytes.
      if (end < bytes.size()) {
        control_sequence(bytes.substr(pos + 2, end - pos - 2), bytes[end]);
      }
      pos = end + 1;
    } else if (byte == '\r') {
      column_ = 0;
      wrap_pending_ = false;
      ++pos;
    } else if (byte == '\n') {
      line_feed();
      column_ = 0;
      ++pos;
    } else {
      const std::size_t length =
          std::min(utf8_length(static_cast<unsigned char>(byte)), bytes.size() - pos);
      const std::string_view character = bytes.substr(pos, length);
      put(character, util::columns_of(character));
      pos += length;
    }
  }
}

std::vector<std::string> Screen::rows() const {
  std::vector<std::string> rows;
  for (const auto& row : cells_) {
    rows.push_back(text_of(row));
  }
  return rows;
}

std::vector<std::string> Screen::shown() const {
  std::vector<std::string> shown;
  for (auto& row : rows()) {
    if (!row.empty()) {
      shown.push_back(row);
    }
  }
  return shown;
}

void Screen::put(std::string_view character, std::size_t width) {
  // Zero-width characters, such as combining marks, are not stored.
  if (width == 0) {
    return;
  }
  // Wrapping is delayed: writing the last column leaves the cursor there with wrap_pending_ set,
  // so on 80 columns the 81st character, or a wide one at column 79, starts the next row.
  if (wrap_pending_ || column_ + width > columns_) {
    ++wraps_;
    line_feed();
    column_ = 0;
  }
  cells_[row_][column_] = character;
  if (width == 2 && column_ + 1 < columns_) {
    cells_[row_][column_ + 1] = "";
  }
  column_ += width;
  if (column_ >= columns_) {
    column_ = columns_ - 1;
    wrap_pending_ = true;
  }
}

void Screen::line_feed() {
  wrap_pending_ = false;
  if (row_ + 1 < cells_.size()) {
    ++row_;
    return;
  }
  scrollback_.push_back(text_of(cells_.front()));
  cells_.erase(cells_.begin());
  cells_.emplace_back(columns_);
}

void Screen::control_sequence(std::string_view parameters, char final) {
  const std::size_t count = parameters.empty() ? 1 : std::stoul(std::string(parameters));
  wrap_pending_ = false;
  if (final == 'A') {
    // Cursor-up stops at the top row.
    row_ -= std::min(row_, std::max<std::size_t>(count, 1));
  } else if (final == 'K') {
    std::fill(cells_[row_].begin() + static_cast<std::ptrdiff_t>(column_), cells_[row_].end(), "");
  } else if (final == 'J') {
    std::fill(cells_[row_].begin() + static_cast<std::ptrdiff_t>(column_), cells_[row_].end(), "");
    for (std::size_t row = row_ + 1; row < cells_.size(); ++row) {
      std::fill(cells_[row].begin(), cells_[row].end(), "");
    }
  }
}

} // namespace plovrin::testing
