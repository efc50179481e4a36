#include <config/toml_nesting.hpp>

#include <vector>

namespace plovrin::config {

namespace {

const std::string TOO_MANY_PARTS =
    "key has more than " + std::to_string(MAX_KEY_PARTS) + " dotted parts";
const std::string TOO_DEEP = "nested deeper than " + std::to_string(MAX_NESTING) + " levels";

struct Position {
  std::size_t line = 1;
  std::size_t column = 1;
};

// An array or inline table that is open, and the level of its elements.
struct Open {
  bool table = false;
  std::size_t level = 0;
};

class Scanner {
public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::optional<NestingProblem> run() {
    while (!at_end() && !problem_) {
      skip_blanks();
      if (at_end()) {
        break;
      }
      const char c = peek();
      if (c == '\n' || c == '\r') {
        advance();
      } else if (c == '#') {
        skip_comment();
      } else if (c == '[') {
        header();
      } else {
        key_value(table_level_);
      }
    }
    return problem_;
  }

private:
  bool at_end() const { return offset_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[offset_]; }
  bool looking_at(std::string_view word) const { return text_.substr(offset_).starts_with(word); }

  void advance() {
    const char c = text_[offset_++];
    if (c == '\n') {
      ++here_.line;
      here_.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
      // Continuation bytes of a UTF-8 character take no column of their own.
      ++here_.column;
    }
  }

  void advance(std::size_t count) {
    for (std::size_t step = 0; step < count && !at_end(); ++step) {
      advance();
    }
  }

  void fail(const Position& where, const std::string& what) {
    problem_ = NestingProblem{where.line, where.column, what};
  }

  void skip_blanks() {
    while (peek() == ' ' || peek() == '\t') {
      advance();
    }
  }

  void skip_comment() {
    while (!at_end() && peek() != '\n') {
      advance();
    }
  }

  // A string of either kind, single- or multi-line. An unterminated
  // single-line one ends at the end of its line.
  void skip_string() {
    const char quote = peek();
    const bool escapes = quote == '"';
    const std::string closing(3, quote);
    const bool multi_line = looking_at(closing);
    advance(multi_line ? 3 : 1);
    while (!at_end()) {
      const char c = peek();
      if (escapes && c == '\\') {
        advance(2);
      } else if (multi_line && looking_at(closing)) {
        advance(3);
        // Up to two quotes just before the closing ones belong to the text.
        for (int extra = 0; extra < 2 && peek() == quote; ++extra) {
          advance();
        }
        return;
      } else if (!multi_line && (c == quote || c == '\n')) {
        if (c == quote) {
          advance();
        }
        return;
      } else {
        advance();
      }
    }
  }

  static bool ends_bare_key(char c) {
    return std::string_view(" \t\r\n.=#[]{},\"'").find(c) != std::string_view::npos;
  }

  // A dotted key; its number of parts, or nothing once it has too many.
  std::optional<std::size_t> key(const Position& start) {
    std::size_t parts = 0;
    while (true) {
      skip_blanks();
      if (peek() == '"' || peek() == '\'') {
        skip_string();
      } else {
        while (!at_end() && !ends_bare_key(peek())) {
          advance();
        }
      }
      if (++parts > MAX_KEY_PARTS) {
        fail(start, TOO_MANY_PARTS);
        return std::nullopt;
      }
      skip_blanks();
      if (peek() != '.') {
        return parts;
      }
      advance();
    }
  }

  // `[name]` or `[[name]]`: the level of the keys below it.
  void header() {
    const Position start = here_;
    advance();
    const bool array = peek() == '[';
    if (array) {
      advance();
    }
    const auto parts = key(start);
    if (!parts) {
      return;
    }
    table_level_ = *parts + (array ? 1 : 0);
    if (table_level_ > MAX_NESTING) {
      fail(start, TOO_DEEP);
    }
    for (int closing = 0; closing < 2 && peek() == ']'; ++closing) {
      advance();
    }
  }

  // `key = value` whose key starts at `level`.
  void key_value(std::size_t level) {
    const Position start = here_;
    const auto parts = key(start);
    if (!parts) {
      return;
    }
    if (level + *parts > MAX_NESTING) {
      fail(start, TOO_DEEP);
      return;
    }
    if (peek() == '=') {
      advance();
    }
    value(level + *parts);
  }

  // The key of an inline table's next pair, if one follows; the level of its value.
  std::optional<std::size_t> inline_key(std::size_t level) {
    while (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n') {
      advance();
    }
    if (at_end() || peek() == '}' || peek() == '#') {
      return std::nullopt;
    }
    const Position start = here_;
    const auto parts = key(start);
    if (!parts) {
      return std::nullopt;
    }
    if (level + *parts > MAX_NESTING) {
      fail(start, TOO_DEEP);
      return std::nullopt;
    }
    if (peek() == '=') {
      advance();
    }
    return level + *parts;
  }

  // A value at `level`, up to the end of its line once every array and
  // inline table in it is closed.
  void value(std::size_t level) {
    std::vector<Open> open;
    std::size_t current = level;
    while (!at_end() && !problem_) {
      const char c = peek();
      if (c == '\n' && open.empty()) {
        return;
      }
      if (c == '#') {
        skip_comment();
      } else if (c == '"' || c == '\'') {
        skip_string();
      } else if (c == '[' || c == '{') {
        if (current + 1 > MAX_NESTING) {
          fail(here_, TOO_DEEP);
          return;
        }
        advance();
        open.push_back(Open{c == '{', current + 1});
        current = open.back().level;
        if (c == '{') {
          current = inline_key(current).value_or(current);
        }
      } else if (c == ']' || c == '}') {
        advance();
        if (!open.empty()) {
          open.pop_back();
        }
        current = open.empty() ? level : open.back().level;
      } else if (c == ',' && !open.empty() && open.back().table) {
        advance();
        current = inline_key(open.back().level).value_or(open.back().level);
      } else {
        advance();
      }
    }
  }

  std::string_view text_;
  std::size_t offset_ = 0;
  Position here_;
  std::size_t table_level_ = 0;
  std::optional<NestingProblem> problem_;
};

} // namespace

std::optional<NestingProblem> nesting_problem(std::string_view text) { return Scanner(text).run(); }

} // namespace plovrin::config
