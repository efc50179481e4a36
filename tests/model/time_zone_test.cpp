#include <model/period.hpp>
#include <model/time_zone.hpp>

#include <gtest/gtest.h>

namespace plovrin {
namespace {

using std::chrono::system_clock;

TimeZone zone(const char* name) {
  const std::optional<TimeZone> named = TimeZone::named(name);
  if (!named) {
    throw std::runtime_error(std::string("no zone ") + name);
  }
  return *named;
}

system_clock::time_point at(DateTime when) { return system_clock::time_point{when}; }

TEST(TimeZone, WindowsAreTheZonesDaysOnBothSidesOfUtcAndAcrossClockChanges) {
  const struct {
    const char* zone;
    system_clock::time_point now;
    PeriodOptions asked;
    std::string since; // instants, UTC
    std::string until;
  } cases[] = {
      // Monday 00:30 in Berlin is still Sunday in UTC: the week before is Berlin's.
      {"Europe/Berlin",
       at(make_datetime(2024, 3, 10, 23, 30)),
       {.period = "last-week"},
       "2024-03-03T23:00:00",
       "2024-03-10T23:00:00"},
      // The clocks go forward on Sunday 31 March: the week is an hour short.
      {"Europe/Berlin",
       at(make_datetime(2024, 4, 1, 9, 0)),
       {.period = "last-week"},
       "2024-03-24T23:00:00",
       "2024-03-31T22:00:00"},
      // West of UTC, a Sunday evening is Monday in UTC; the week is still this one.
      {"America/New_York",
       at(make_datetime(2024, 11, 4, 3, 0)),
       {.period = "this-week"},
       "2024-10-28T04:00:00",
       "2024-11-04T05:00:00"},
      {"Asia/Kolkata",
       at(make_datetime(2024, 3, 10, 20, 0)),
       {.period = "today"},
       "2024-03-10T18:30:00",
       "2024-03-11T18:30:00"},
      // A date without an offset is the zone's midnight; one with an offset is that instant.
      {"Pacific/Auckland",
       at(make_datetime(2024, 3, 10)),
       {.since = "2024-04-06", .until = "2024-04-08T00:00:00Z"},
       "2024-04-05T11:00:00",
       "2024-04-08T00:00:00"},
      // A day that starts at 01:00 (clocks go forward at midnight) starts then.
      {"America/Santiago",
       at(make_datetime(2024, 9, 8, 12, 0)),
       {.period = "today"},
       "2024-09-08T04:00:00",
       "2024-09-09T03:00:00"},
      // Without a zone of its own, days are UTC's, as they always were.
      {"UTC",
       at(make_datetime(2024, 3, 10, 23, 30)),
       {.period = "last-week"},
       "2024-02-26T00:00:00",
       "2024-03-04T00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.since);
    const Window window = settle_window(c.asked, std::nullopt, c.now, zone(c.zone));
    EXPECT_EQ(iso_text(window.since), c.since);
    EXPECT_EQ(iso_text(window.until), c.until);
    EXPECT_EQ(window.zone.name(), c.zone);
  }
}

TEST(TimeZone, DatesShownAreTheZonesDays) {
  const DateTime late_sunday_utc = make_datetime(2024, 3, 10, 23, 30);
  EXPECT_EQ(local_date_text(late_sunday_utc, zone("Europe/Berlin")), "2024-03-11");
  EXPECT_EQ(local_date_text(late_sunday_utc, zone("America/Los_Angeles")), "2024-03-10");
  EXPECT_EQ(local_date_text(late_sunday_utc, TimeZone()), "2024-03-10");
}

TEST(TimeZone, OnlyIanaNamesAreZones) {
  EXPECT_TRUE(TimeZone::named("Europe/Berlin"));
  EXPECT_TRUE(TimeZone().is_utc());
  EXPECT_FALSE(TimeZone::named("Europe/Berlin")->is_utc());
  for (const char* name : {"Europe/Berln", "GMT+1", "", "Mars/Olympus", "../etc/passwd"}) {
    EXPECT_FALSE(TimeZone::named(name)) << name;
  }
  EXPECT_EQ(time_zone_problem("Europe/Berln"),
            "unknown time zone 'Europe/Berln' (did you mean 'Europe/Berlin'?)");
  EXPECT_EQ(time_zone_problem("Europe/Paris"), std::nullopt);
}

} // namespace
} // namespace plovrin
