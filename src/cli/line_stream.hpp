#pragma once

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace plovrin::cli {

// An output stream that hands each line written to it, without its line
// break, to `take`; a last line without one is handed over when the stream
// ends.
class LineStream : public std::ostream {
public:
  explicit LineStream(std::function<void(std::string_view)> take);
  ~LineStream() override;
  LineStream(const LineStream&) = delete;
  LineStream& operator=(const LineStream&) = delete;
  LineStream(LineStream&&) = delete;
  LineStream& operator=(LineStream&&) = delete;

private:
  class Buffer : public std::streambuf {
  public:
    explicit Buffer(std::function<void(std::string_view)> take) : take_(std::move(take)) {}
    void finish();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

  private:
    std::function<void(std::string_view)> take_;
    std::string pending_;
  };

  Buffer buffer_;
};

} // namespace plovrin::cli
