#pragma once

#include <ostream>
#include <sstream>
#include <string>

namespace plovrin::report {

// What `write` writes of `value`, as one text, for a caller that wants the
// whole of it rather than a stream.
template <class Value>
std::string written_text(void (*write)(std::ostream&, const Value&), const Value& value) {
  std::ostringstream text;
  write(text, value);
  return text.str();
}

} // namespace plovrin::report
