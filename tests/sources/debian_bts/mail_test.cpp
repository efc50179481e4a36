#include <sources/debian_bts/bug_log.hpp>
#include <sources/debian_bts/mail.hpp>

#include <gtest/gtest.h>

namespace plovrin::sources::debian_bts {
namespace {

TEST(BtsMail, ParsesDateHeaders) {
  const struct {
    const char* text;
    OptionalDateTime expected;
  } cases[] = {
      {"Fri, 08 Mar 2024 10:00:00 +0100", make_datetime(2024, 3, 8, 9)},
      {"Tue, 5 Mar 2024 23:30:00 -0200", make_datetime(2024, 3, 6, 1, 30)},
      {"10 Mar 2024 23:59:59 +0000", make_datetime(2024, 3, 10, 23, 59, 59)},
      {"Sun, 03 Mar 2024 00:00 GMT", make_datetime(2024, 3, 3)},
      {"Mon, 04 Mar 2024 12:00:00 +0000 (UTC)", make_datetime(2024, 3, 4, 12)},
      {"mon, 04 MAR 2024 07:00:00 EST", make_datetime(2024, 3, 4, 12)},
      {"Thu, 29 Feb 2024 01:00:00 UT", make_datetime(2024, 2, 29, 1)},
      {"Fri, 30 Feb 2024 01:00:00 +0000", std::nullopt},
      {"Fri, 08 Mar 24 10:00:00 +0000", std::nullopt},
      {"Fri, 08 Mar 2024 25:00:00 +0000", std::nullopt},
      {"Fri, 08 Mar 2024 10:00:00 +01", std::nullopt},
      {"Fri, 08 Mar 2024 10:00:00 CEST", std::nullopt},
      {"Fri, 08 Mar 2024 10:00:00", std::nullopt},
      {"2024-03-08T10:00:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_mail_date(c.text), c.expected);
  }
}

TEST(BtsMail, ReadsHeaderFieldsOfTheHeaderBlockOnly) {
  const std::string header = "Received: (at 12-done) by bugs.example.org;\r\n"
                             "\t8 Mar 2024 10:00:00 +0000\r\n"
                             "FROM: Alice\r\n Example <alice@example.org>\r\n"
                             "Date: Fri, 08 Mar 2024 10:00:00 +0000\r\n"
                             "Date: Sat, 09 Mar 2024 10:00:00 +0000\r\n"
                             "\r\n"
                             "To: not@a.header\r\n";
  EXPECT_EQ(header_field(header, "from"), "Alice Example <alice@example.org>");
  EXPECT_EQ(header_field(header, "Received"),
            "(at 12-done) by bugs.example.org; 8 Mar 2024 10:00:00 +0000");
  EXPECT_EQ(header_field(header, "Date"), "Fri, 08 Mar 2024 10:00:00 +0000");
  EXPECT_EQ(header_field(header, "To"), std::nullopt);
  EXPECT_EQ(header_field(header, "Subject"), std::nullopt);
}

TEST(BtsMail, MatchesTheAddressWithoutRegardToCase) {
  const struct {
    const char* value;
    bool expected;
  } cases[] = {
      {"alice@example.org", true},
      {"Alice Example <ALICE@Example.org>", true},
      {"\"Example, Alice\" <alice@example.org>", true},
      {"alice@example.org (Alice Example)", true},
      {"  alice@example.org  ", true},
      {"Alice <alice@example.org.evil>", false},
      {"malice@example.org", false},
      {"alice@example.org <bob@example.net>", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(names_address(c.value, "alice@example.org"), c.expected);
  }
  EXPECT_FALSE(names_address("", ""));
}

LogMessage message(const std::string& from,
                   const std::string& to,
                   const std::string& date,
                   const std::string& body = "Hello.\n") {
  return {"From: " + from + "\nTo: " + to + "\nDate: " + date + "\n", body};
}

TEST(BtsBugLog, CountsTheAddressesMessagesInTheWindow) {
  const std::vector<LogMessage> log = {
      message("Alice <alice@example.org>", "12@bugs", "Sat, 02 Mar 2024 23:59:59 +0000"),
      message("Alice <alice@example.org>", "12@bugs", "Sun, 03 Mar 2024 00:00:00 +0000"),
      message("bob@example.net", "12@bugs", "Mon, 04 Mar 2024 00:00:00 +0000"),
      message("ALICE@example.org", "12@bugs", "Sun, 10 Mar 2024 23:00:00 -0100"),
      message("alice@example.org", "12@bugs", "Mon, 11 Mar 2024 00:00:00 +0000"),
      message("alice@example.org", "12@bugs", "not a date"),
  };
  const Correspondence sent = correspondence(
      log, {"alice@example.org"}, make_datetime(2024, 3, 3), make_datetime(2024, 3, 11));
  EXPECT_EQ(sent.count, 1);
  EXPECT_EQ(sent.latest, make_datetime(2024, 3, 3));
  // A person's several addresses count together.
  const Correspondence both = correspondence(log,
                                             {"bob@example.net", "alice@example.org"},
                                             make_datetime(2024, 3, 3),
                                             make_datetime(2024, 3, 11));
  EXPECT_EQ(both.count, 2);
  EXPECT_EQ(both.latest, make_datetime(2024, 3, 4));
  const Correspondence none = correspondence(
      log, {"carol@example.com"}, make_datetime(2024, 3, 3), make_datetime(2024, 3, 11));
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.latest, std::nullopt);
}

TEST(BtsBugLog, ClosingDateIsTheLastMessageThatClosedTheBug) {
  const std::string first = "Mon, 04 Mar 2024 00:00:00 +0000";
  const std::string second = "Tue, 05 Mar 2024 00:00:00 +0000";
  const struct {
    const char* what;
    std::vector<LogMessage> log;
    OptionalDateTime expected;
  } cases[] = {
      {"sent to -done",
       {message("a@x", "12-done@bugs.example.org", first)},
       make_datetime(2024, 3, 4)},
      {"sent to -close, as uploads do",
       {message("a@x", "12-close@bugs.example.org", first)},
       make_datetime(2024, 3, 4)},
      {"-done named only by the tracker's Received line",
       {{"Received: (at 12-done) by bugs\nDate: " + first + "\n", ""}},
       make_datetime(2024, 3, 4)},
      {"another bug's -done", {message("a@x", "112-done@bugs.example.org", first)}, std::nullopt},
      {"a plain reply", {message("a@x", "12@bugs.example.org", first)}, std::nullopt},
      {"control close with a version",
       {message("a@x", "control@bugs.example.org", first, "close 12 1.0-2\nthanks\n")},
       make_datetime(2024, 3, 4)},
      {"control close of another bug",
       {message("a@x", "control@bugs.example.org", first, "close 120\n")},
       std::nullopt},
      {"close line in a reply is no command",
       {message("a@x", "12@bugs.example.org", first, "close 12\n")},
       std::nullopt},
      {"reopened and closed again: the later close",
       {message("a@x", "12-done@bugs", first), message("a@x", "12-done@bugs", second)},
       make_datetime(2024, 3, 5)},
      {"empty log", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(closing_date(c.log, 12), c.expected);
  }
}

} // namespace
} // namespace plovrin::sources::debian_bts
