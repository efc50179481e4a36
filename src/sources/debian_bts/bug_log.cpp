#include <sources/debian_bts/bug_log.hpp>
#include <sources/debian_bts/mail.hpp>
#include <sources/toolkit/dates.hpp>
#include <util/text.hpp>

#include <cctype>
#include <sstream>
#include <string>

namespace plovrin::sources::debian_bts {

namespace {

OptionalDateTime message_date(const LogMessage& message) {
  const auto date = header_field(message.header, "Date");
  return date ? parse_mail_date(*date) : std::nullopt;
}

// Whether `text` holds `word` not glued to a digit or letter before it, so
// that bug 12 does not match "112-done".
bool has_word(const std::string& text, const std::string& word) {
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    if (at == 0 || std::isalnum(static_cast<unsigned char>(text[at - 1])) == 0) {
      return true;
    }
  }
  return false;
}

bool sent_to_close(const std::string& header, const std::string& number) {
  return has_word(header, number + "-done@") || has_word(header, number + "-close@") ||
         has_word(header, "(at " + number + "-done)") ||
         has_word(header, "(at " + number + "-close)");
}

// A control mail's "close N" line; any further words (a version) may follow.
bool has_close_command(const LogMessage& message, const std::string& number) {
  std::istringstream lines(util::lower_case(message.body));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string command;
    std::string bug;
    if (words >> command >> bug && command == "close" && (bug == number || bug == "#" + number)) {
      return true;
    }
  }
  return false;
}

bool closes(const LogMessage& message, const std::string& number) {
  const std::string header = util::lower_case(message.header);
  if (sent_to_close(header, number)) {
    return true;
  }
  const bool to_control = header.find("control@") != std::string::npos ||
                          header.find("(at control)") != std::string::npos;
  return to_control && has_close_command(message, number);
}

} // namespace

Correspondence correspondence(const std::vector<LogMessage>& log,
                              const std::vector<std::string>& addresses,
                              DateTime since,
                              DateTime until) {
  Correspondence found;
  for (const LogMessage& message : log) {
    const auto from = header_field(message.header, "From");
    const OptionalDateTime date = message_date(message);
    if (!from || !names_any(*from, addresses) || !in_window(date, since, until)) {
      continue;
    }
    found.add(*date);
  }
  return found;
}

OptionalDateTime closing_date(const std::vector<LogMessage>& log, BugNumber number) {
  const std::string wanted = std::to_string(number);
  OptionalDateTime closed;
  for (const LogMessage& message : log) {
    const OptionalDateTime date = message_date(message);
    if (date && closes(message, wanted) && (!closed || *date > *closed)) {
      closed = date;
    }
  }
  return closed;
}

} // namespace plovrin::sources::debian_bts
