#include <cli/line_stream.hpp>

namespace plovrin::cli {

LineStream::LineStream(std::function<void(std::string_view)> take)
    : std::ostream(nullptr), buffer_(std::move(take)) {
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
  for (std::streamsize index = 0; index < count; ++index) {
    overflow(traits_type::to_int_type(text[index]));
  }
  return count;
}

} // namespace plovrin::cli
