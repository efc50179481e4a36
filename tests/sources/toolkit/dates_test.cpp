#include <sources/toolkit/dates.hpp>

#include <gtest/gtest.h>

namespace plovrin::sources {
namespace {

TEST(Timestamps, ParseAcceptedForms) {
  const struct {
    const char* text;
    DateTime expected;
  } cases[] = {
      {"2024-05-01T12:00:00Z", make_datetime(2024, 5, 1, 12)},
      {"2024-05-01T23:30:00-02:00", make_datetime(2024, 5, 2, 1, 30)},
      {"2024-05-01T12:00:00.123Z", make_datetime(2024, 5, 1, 12, 0, 0, 123000)},
      {"2024-05-01T12:00:00.1234567+00:00", make_datetime(2024, 5, 1, 12, 0, 0, 123456)},
      {"2024-12-09T13:05:25.469+01:00", make_datetime(2024, 12, 9, 12, 5, 25, 469000)},
      {"2024-05-01", make_datetime(2024, 5, 1)},
      {"2024-05-01 08:15", make_datetime(2024, 5, 1, 8, 15)},
      {"2024-03-01T00:30:00+01:00", make_datetime(2024, 2, 29, 23, 30)},
      {"2024-12-31T23:00:00-01:00", make_datetime(2025, 1, 1, 0, 0)},
      {"2024-05-01T12:00:00+0200", make_datetime(2024, 5, 1, 10)},
      {"20240501", make_datetime(2024, 5, 1)},
      {"20240501T0930", make_datetime(2024, 5, 1, 9, 30)},
      {"20240501T093015.5Z", make_datetime(2024, 5, 1, 9, 30, 15, 500000)},
      {"20240501T0930-0130", make_datetime(2024, 5, 1, 11)},
      {"20240501 0930+01:00", make_datetime(2024, 5, 1, 8, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_timestamp(c.text), c.expected);
  }
}

TEST(Timestamps, RejectedFormsGiveNothing) {
  for (const char* text : {"",
                           "not a date",
                           "2024-5-1",
                           "2024-02-30",
                           "2024-05-01T25:00",
                           "2024-05-01T12",
                           "2024-05-01T12:00:00.",
                           "2024-05-01T12:00:00 trailing",
                           "2024-05-01T12:00:00+02",
                           "2024-05-01T12:00:00+020",
                           "2024-05-01T0930",
                           "20240501T09:30",
                           "2024-0501",
                           "202405-01",
                           "2024050",
                           "20240230",
                           "20240501T09",
                           "20240501T2500"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_timestamp(text).has_value());
  }
}

// Every instant that parses prints back (iso_text) as a text that parses to
// it: an offset that moves a time across the first or last year it can show
// makes it no timestamp.
TEST(Timestamps, InstantsStayWithinTheYearsThatPrint) {
  const struct {
    const char* text;
    OptionalDateTime expected;
  } cases[] = {
      {"0001-01-01T00:30:00+01:15", std::nullopt},
      {"0001-01-01T00:00:00.000001+00:00", make_datetime(1, 1, 1, 0, 0, 0, 1)},
      {"0001-01-01T01:15:00+01:15", make_datetime(1, 1, 1)},
      {"9999-12-31T23:59:59-00:01", std::nullopt},
      {"99991231T2300-0059", make_datetime(9999, 12, 31, 23, 59)},
      {"9999-12-31T23:59:59.999999Z", make_datetime(9999, 12, 31, 23, 59, 59, 999999)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const OptionalDateTime parsed = parse_timestamp(c.text);
    EXPECT_EQ(parsed, c.expected);
    if (parsed) {
      EXPECT_EQ(parse_timestamp(iso_text(*parsed)), parsed);
    }
  }
}

TEST(Timestamps, OnlyJsonTextsHoldTimestamps) {
  EXPECT_EQ(parse_json_timestamp(nlohmann::json("2024-05-01T12:00:00Z")),
            make_datetime(2024, 5, 1, 12));
  for (const auto& value : {nlohmann::json(nullptr),
                            nlohmann::json(1714564800),
                            nlohmann::json::object(),
                            nlohmann::json::array()}) {
    SCOPED_TRACE(value.dump());
    EXPECT_FALSE(parse_json_timestamp(value).has_value());
  }
}

TEST(Timestamps, WindowIsHalfOpen) {
  const DateTime since = make_datetime(2024, 3, 3);
  const DateTime until = make_datetime(2024, 3, 11);
  EXPECT_TRUE(in_window(since, since, until));
  EXPECT_TRUE(in_window(until - std::chrono::microseconds{1}, since, until));
  EXPECT_FALSE(in_window(until, since, until));
  EXPECT_FALSE(in_window(since - std::chrono::microseconds{1}, since, until));
  EXPECT_FALSE(in_window(std::nullopt, since, until));
}

TEST(Timestamps, DateDisplay) {
  EXPECT_EQ(fmt_date(make_datetime(2024, 5, 1, 23, 59, 59)), "2024-05-01");
  EXPECT_EQ(fmt_date(make_datetime(987, 1, 2)), "0987-01-02");
  EXPECT_EQ(fmt_date(std::nullopt), "—");
}

TEST(DateTimes, IsoText) {
  EXPECT_EQ(iso_text(make_datetime(2024, 5, 1)), "2024-05-01T00:00:00");
  EXPECT_EQ(iso_text(make_datetime(2024, 5, 1, 12, 0, 0, 250000)), "2024-05-01T12:00:00.250000");
  EXPECT_EQ(iso_text(make_datetime(2024, 5, 1, 9, 8, 7, 6)), "2024-05-01T09:08:07.000006");
}

} // namespace
} // namespace plovrin::sources
