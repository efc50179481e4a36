/*
 * Quoting and template helpers shared by the writers: words made only of plain characters pass
 * through as they are, others are single-quoted in each shell's own way, and template marks are
 * replaced in one left-to-right pass.
 */
#include <cli/completion/script_text.hpp>

#include <algorithm>
#include <cctype>

namespace plovrin::cli::completion {

namespace {

// Letters, digits and "_./:+,-" mean nothing to the three shells anywhere in a word.
bool plain(std::string_view text) {
  // An empty text is not plain, so both quoters turn it into ''.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("_./:+,-").find(c) != std::string_view::npos;
  });
}

} // namespace

std::string sh_word(std::string_view text) {
  if (plain(text)) {
    return std::string(text);
  }
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // A quote cannot stand inside sh single quotes, so this closes them, adds an escaped quote
      // and reopens them.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string fish_word(std::string_view text) {
  if (plain(text)) {
    return std::string(text);
  }
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  return quoted + "'";
}

std::string completion_function(std::string_view program) {
  std::string name = "_";
  for (const char c : program) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

std::string filled(std::string_view text,
                   const std::vector<std::pair<std::string_view, std::string>>& values) {
  // One pass, so that a filled-in text is never searched for marks itself.
  std::string result;
  for (std::size_t at = 0; at < text.size();) {
    const auto mark = std::find_if(values.begin(), values.end(), [&](const auto& value) {
      // The first listed mark that matches here wins, so a mark that begins another must come
      // after it.
      return text.substr(at, value.first.size()) == value.first;
    });
    if (mark == values.end()) {
      result += text[at++];
    } else {
      result += mark->second;
      at += mark->first.size();
    }
  }
  return result;
}

} // namespace plovrin::cli::completion
