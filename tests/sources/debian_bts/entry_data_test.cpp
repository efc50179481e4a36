#include <sources/debian_bts/entries.hpp>
#include <sources/debian_bts/source.hpp>
#include <support/entry_data.hpp>
#include <support/hostile_text.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "mock.hpp"

namespace plovrin::sources::debian_bts {
namespace {

using plovrin::testing::ExpectedEntry;
using plovrin::testing::bts::BtsMock;
using plovrin::testing::bts::epoch;
using plovrin::testing::bts::MockBug;

const std::map<std::string, EntryKind> KINDS{{"Bugs filed", EntryKind::bug},
                                             {"Bugs owned, updated", EntryKind::bug}};

Findings collect(const BtsMock& mock, DateTime since, DateTime until) {
  DebianBtsSource source(
      DebianBtsOptions{.server = "https://bugs.debian.org", .soap_url = mock.soap_url()});
  return source.collect({mock.address}, Window{since, until}, {});
}

TEST(BtsEntryData, CapturedBugsCarryTheFactsTheyShow) {
  BtsMock mock;
  const auto captured = [](const std::string& name) {
    return plovrin::testing::bts::soap_reply(200, plovrin::testing::bts::sample(name));
  };
  mock.replies["submitter"] = captured("01-get_bugs-submitter.response.xml");
  mock.replies["owner"] = captured("02-get_bugs-owner.response.xml");
  mock.replies["get_status"] = captured("04-get_status-batch.response.xml");

  plovrin::testing::expect_entry_data(
      collect(mock, make_datetime(2024, 1, 8), make_datetime(2024, 1, 15)),
      KINDS,
      {{"Bugs filed",
        0,
        {.kind = EntryKind::bug,
         .title = "hello: --help output lists a removed option",
         .url = "https://bugs.debian.org/1001",
         .date = make_datetime(2024, 1, 8, 10),
         .repository = "hello",
         .number = 1001,
         .reference = "bug 1001",
         .status = "pending",
         .importance = "normal"}},
       {"Bugs owned, updated",
        0,
        {.kind = EntryKind::bug,
         .title = "frobnicator: segfault when the config file is empty",
         .url = "https://bugs.debian.org/1002",
         .date = make_datetime(2024, 1, 12, 10),
         .repository = "frobnicator",
         .number = 1002,
         .reference = "bug 1002",
         .status = "done",
         .importance = "important"}}});
}

TEST(BtsEntryData, EachSectionDatesABugByWhatPutItThere) {
  BtsMock mock;
  mock.submitted = {20, 30};
  mock.owned = {20};
  mock.bugs = {
      MockBug(20)
          .set("package", "src:frobnicator")
          .set("pending", "forwarded")
          .set("date", epoch(2024, 3, 5, 12))
          .set("log_modified", epoch(2024, 3, 9, 8)),
      MockBug(30)
          .drop("subject")
          .drop("package")
          .drop("severity")
          .drop("pending")
          .set("date", epoch(2024, 3, 4)),
  };
  const auto bug_20 = [](DateTime date) {
    return EntryData{.kind = EntryKind::bug,
                     .title = "a bug",
                     .url = "https://bugs.debian.org/20",
                     .date = date,
                     .repository = "src:frobnicator",
                     .number = 20,
                     .reference = "bug 20",
                     .status = "forwarded",
                     .importance = "normal"};
  };
  plovrin::testing::expect_entry_data(
      collect(mock, make_datetime(2024, 3, 3), make_datetime(2024, 3, 11)),
      KINDS,
      {{"Bugs filed", 0, bug_20(make_datetime(2024, 3, 5, 12))},
       {"Bugs filed",
        1,
        {.kind = EntryKind::bug,
         .title = "(untitled)",
         .url = "https://bugs.debian.org/30",
         .date = make_datetime(2024, 3, 4),
         .number = 30,
         .reference = "bug 30"}},
       {"Bugs owned, updated", 0, bug_20(make_datetime(2024, 3, 9, 8))}});
}

TEST(BtsEntryData, TextsAreCleanedLikeTheLinesThatShowThem) {
  for (const plovrin::testing::HostileText& hostile : plovrin::testing::hostile_texts()) {
    SCOPED_TRACE(hostile.name);
    BugStatus record;
    record.bug_num = 7;
    record.subject = hostile.text;
    record.package = hostile.text;
    record.severity = hostile.text;
    record.pending = hostile.text;
    const ActivityEntry entry =
        bug_entry(record, "https://bugs.debian.org", "created", make_datetime(2024, 3, 4));
    const EntryData& data = entry.data;
    plovrin::testing::expect_clean_data(data);
    ASSERT_TRUE(data.repository && data.status && data.importance);
    EXPECT_EQ(entry.lines()[0].facts[0], "[#7] " + data.title);
    EXPECT_EQ(
        entry.lines()[1].facts,
        (std::vector<std::string>{
            *data.repository, *data.status, "severity " + *data.importance, "created 2024-03-04"}));
  }
}

} // namespace
} // namespace plovrin::sources::debian_bts
