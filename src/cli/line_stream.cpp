/*
 * Hands written text over line by line, without the line break: the buffer keeps a partial line in
 * pending_ until a break arrives, and the destructor hands over any rest.
 */
#include <cli/line_stream.hpp>

namespace plovrin::cli {

LineStream::LineStream(std::function<void(std::string_view)> take)
    : std::ostream(nullptr), buffer_(std::move(take)) {
  // The base gets no buffer because buffer_ is built after it; the buffer is attached once it is
  // built.
  rdbuf(&buffer_);
}

LineStream::~LineStream() { buffer_.finish(); }

void LineStream::Buffer::finish() {
  if (!pending_.empty()) {
    take_(pending_);
    pending_.clear();
  }
}

LineStream::Buffer::int_type LineStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    // eof means a flush, not a character; returning a non-eof value reports success.
    return traits_type::not_eof(c);
  }
  const char character = traits_type::to_char_type(c);
  if (character == '\n') {
    take_(pending_);
    pending_.clear();
  } else {
    pending_ += character;
  }
  return c;
}

std::streamsize LineStream::Buffer::xsputn(const char* text, std::streamsize count) {
  std::string_view rest(text, static_cast<std::size_t>(count));
  // A line that arrives whole is handed over without being copied.
  for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    if (pending_.empty()) {
      take_(rest.substr(0, end));
    } else {
      pending_.append(rest.substr(0, end));
      take_(pending_);
      pending_.clear();
    }
    rest.remove_prefix(end + 1);
  }
  pending_.append(rest);
  return count;
}

} // namespace plovrin::cli
