#include <model/failure.hpp>
#include <sources/toolkit/guard.hpp>
#include <sources/toolkit/merge.hpp>
#include <sources/toolkit/order.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plovrin::sources {
namespace {

TEST(KeyedMerge, FirstFinderKeepsFieldsLaterOnesAddRoles) {
  KeyedMerge<std::string> merge;
  int built = 0;
  const auto add = [&](const std::string& key, const std::string& role, const std::string& title) {
    merge.add(key, role, [&] {
      ++built;
      return title;
    });
  };
  add("u/1", "reported", "first title");
  add("u/2", "commented", "two");
  add("u/1", "commented", "changed title");
  add("u/1", "assigned", "again");
  add("", "commented", "no url a");
  add("", "assigned", "no url b");

  ASSERT_EQ(merge.records().size(), 3U);
  EXPECT_EQ(built, 3);
  EXPECT_EQ(merge.records()[0].item, "first title");
  EXPECT_EQ(role_list(merge.records()[0].roles), "assigned/commented/reported");
  EXPECT_EQ(merge.records()[1].item, "two");
  EXPECT_EQ(role_list(merge.records()[1].roles), "commented");
  EXPECT_EQ(merge.records()[2].item, "no url a");
  EXPECT_EQ(role_list(merge.records()[2].roles), "assigned/commented");
}

TEST(NewestFirst, DescendingStableAbsentLast) {
  struct Item {
    std::string name;
    OptionalDateTime date;
  };
  std::vector<Item> items{
      {"none-1", std::nullopt},
      {"b-9h", make_datetime(2024, 3, 9, 8)},
      {"a-10h", make_datetime(2024, 3, 9, 10)},
      {"tie-1", make_datetime(2024, 3, 4)},
      {"none-2", std::nullopt},
      {"tie-2", make_datetime(2024, 3, 4)},
      {"latest", make_datetime(2024, 3, 9, 18)},
  };
  std::size_t dates_read = 0;
  sort_newest_first(items, [&](const Item& item) {
    ++dates_read;
    return item.date;
  });
  // Reading a date may be dear, so each is read once, not once per comparison.
  EXPECT_EQ(dates_read, items.size());
  std::vector<std::string> order;
  for (const auto& item : items) {
    order.push_back(item.name);
  }
  EXPECT_EQ(
      order,
      (std::vector<std::string>{"latest", "a-10h", "b-9h", "tie-1", "tie-2", "none-1", "none-2"}));
}

TEST(Guard, FailedQueryBecomesWarningAndNextQueryRuns) {
  Guard guard;
  const auto first = guard.safe("repositories", []() -> int {
    throw Failure("ConnectError", "Failed to connect to 127.0.0.1 port 9: Connection refused");
  });
  const auto second = guard.safe("commits (a/b)", [] { return 7; });
  const auto third = guard.safe(
      "bad json", []() -> int { return nlohmann::json(nullptr).get<std::string>().size(); });
  const auto fourth = guard.safe("other", []() -> int { throw std::runtime_error("boom"); });

  EXPECT_FALSE(first.has_value());
  EXPECT_EQ(second, 7);
  EXPECT_FALSE(third.has_value());
  EXPECT_FALSE(fourth.has_value());
  ASSERT_EQ(guard.warnings().size(), 3U);
  EXPECT_EQ(
      guard.warnings()[0],
      "repositories: ConnectError: Failed to connect to 127.0.0.1 port 9: Connection refused");
  EXPECT_EQ(guard.warnings()[1].rfind("bad json: TypeError: ", 0), 0U);
  EXPECT_EQ(guard.warnings()[2], "other: Error: boom");
}

TEST(Guard, SourceDescriptionAndFrontWarning) {
  Guard guard(
      [](const std::exception& failure) { return std::string("custom ") + failure.what(); });
  guard.safe("events", []() -> int { throw Failure("X", "m"); });
  guard.add_warning_first("no token");
  guard.add_warning("last");
  EXPECT_EQ(guard.warnings(), (std::vector<std::string>{"no token", "events: custom m", "last"}));
}

} // namespace
} // namespace plovrin::sources
