#include <sources/github/search_range.hpp>

#include <gtest/gtest.h>

namespace plovrin::sources::github {
namespace {

TEST(SearchRange, UtcWindowsAsDaysWindowsOfAZoneAsTheirSeconds) {
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  const struct {
    Window window;
    std::string text;
    bool exact;
  } cases[] = {
      {{make_datetime(2024, 3, 4), make_datetime(2024, 3, 11)}, "2024-03-04..2024-03-10", false},
      {{make_datetime(2024, 3, 3, 23), make_datetime(2024, 3, 10, 23), berlin},
       "2024-03-03T23:00:00+00:00..2024-03-10T22:59:59+00:00",
       true},
      {{make_datetime(2024, 3, 4, 9), make_datetime(2024, 3, 4, 17)},
       "2024-03-04..2024-03-04",
       false},
      // Parts of a second: only whole seconds inside the window.
      {{make_datetime(2024, 3, 4, 9, 0, 0, 500000),
        make_datetime(2024, 3, 4, 17, 0, 0, 250000),
        berlin},
       "2024-03-04T09:00:01+00:00..2024-03-04T17:00:00+00:00",
       true},
  };
  for (const auto& c : cases) {
    const SearchRange range = search_range(c.window);
    EXPECT_EQ(range.text, c.text);
    EXPECT_EQ(range.exact, c.exact);
  }
}

} // namespace
} // namespace plovrin::sources::github
