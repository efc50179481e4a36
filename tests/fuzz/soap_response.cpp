// The debbugs SOAP answer readers: any body gives the answer, SoapFault or
// SoapDecodeError; the fault that find_fault sees is the one the readers
// raise; every text read is valid UTF-8 and a fault message is one trimmed
// line. The base64 and UTF-8 rules that values pass through round-trip.
#include <fuzz/check.hpp>
#include <fuzz/terminal_safe.hpp>
#include <sources/debian_bts/soap_response.hpp>
#include <sources/debian_bts/soap_values.hpp>
#include <util/text.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace plovrin;
using namespace plovrin::sources::debian_bts;
using plovrin::fuzz::require;

void require_valid_date(const OptionalDateTime& date) {
  if (date) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(*date)};
    require(day.year() >= std::chrono::year{1} && day.year() <= std::chrono::year{9999},
            "a date read from a record lies in the years 1 to 9999");
  }
}

void require_text(const std::optional<std::string>& text) {
  require(!text || fuzz::is_valid_utf8(*text), "a text read from a record is valid UTF-8");
}

void require_fault_message(const std::string& message) {
  require(fuzz::is_valid_utf8(message), "a fault message is valid UTF-8");
  require(util::trim(message) == message, "a fault message has no blank at either end");
  for (std::size_t pos = 0; pos < message.size(); ++pos) {
    require(util::line_break_at(message, pos) == 0, "a fault message is one line");
  }
}

// What a reader gave: nothing when it succeeded, else the fault it raised.
// Any exception other than the two failures escapes and ends the run.
template <class Read> std::optional<std::string> fault_raised_by(Read read) {
  try {
    read();
  } catch (const SoapFault& fault) {
    require_fault_message(fault.what());
    return std::string(fault.what());
  } catch (const SoapDecodeError&) {
  }
  return std::nullopt;
}

std::string encode_base64(std::string_view bytes) {
  static constexpr std::string_view symbols =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = 0;
    const std::size_t taken = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t j = 0; j < 3; ++j) {
      group = (group << 8) | (j < taken ? static_cast<unsigned char>(bytes[i + j]) : 0U);
    }
    for (std::size_t j = 0; j < 4; ++j) {
      text += j <= taken ? symbols[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
    // SOAP::Lite breaks its base64 into lines of 76 symbols.
    if ((i / 3 + 1) % 19 == 0) {
      text += '\n';
    }
  }
  return text;
}

void check_values(std::string_view bytes) {
  require(decode_base64(encode_base64(bytes)) == std::string(bytes),
          "base64 of any bytes decodes to those bytes");
  const std::string text = to_valid_utf8(bytes);
  require(fuzz::is_valid_utf8(text), "to_valid_utf8 gives valid UTF-8");
  require(to_valid_utf8(text) == text, "valid UTF-8 passes to_valid_utf8 unchanged");
  require(!fuzz::is_valid_utf8(bytes) || text == bytes, "valid input is kept as it is");
  if (const auto decoded = decode_base64(bytes)) {
    require(decode_base64(encode_base64(*decoded)) == decoded,
            "what decodes from base64 encodes and decodes back");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const std::optional<SoapFault> fault = find_fault(body);
  if (fault) {
    require_fault_message(fault->what());
  }
  const auto seen = fault ? std::optional<std::string>(fault->what()) : std::nullopt;

  const auto bugs_fault = fault_raised_by([&] {
    for (const BugNumber number : parse_get_bugs_response(body)) {
      require(number >= 0, "a bug number has no sign");
    }
  });
  require(bugs_fault == seen, "get_bugs raises the fault that find_fault finds, and no other");

  const auto status_fault = fault_raised_by([&] {
    for (const BugStatus& status : parse_get_status_response(body)) {
      require(!status.bug_num || *status.bug_num >= 0, "a bug number has no sign");
      require_text(status.subject);
      require_text(status.package);
      require_text(status.severity);
      require_text(status.pending);
      require_valid_date(status.date);
      require_valid_date(status.log_modified);
    }
  });
  require(status_fault == seen, "get_status raises the fault that find_fault finds, and no other");

  check_values(body);
  return 0;
}
