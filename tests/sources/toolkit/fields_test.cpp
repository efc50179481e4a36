/*
 * Pins the JSON readers of the toolkit: which values count as empty and when a default replaces a
 * member. It also pins that object_member and picked_members accept values of the wrong type, that
 * readers hand back references into the given JSON, and how display renders scalars.
 */
#include <sources/toolkit/fields.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace plovrin::sources {
namespace {

// Empty means falsy: null, false, zero of either number type, and empty string, array or object. A
// space, a zero inside an array, or an object holding only null are not empty.
TEST(Fields, EmptinessFollowsTruthiness) {
  for (const char* text : {"null", "false", "0", "0.0", "\"\"", "[]", "{}"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(is_empty_value(json::parse(text)));
  }
  for (const char* text : {"true", "1", "-1", "0.5", "\" \"", "[0]", "{\"a\":null}"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(is_empty_value(json::parse(text)));
  }
}

// default_if_missing looks only at presence, so null, "" and 0 are kept. A non-object such as an
// array counts as lacking every key.
TEST(Fields, DefaultIfMissingKeepsPresentValues) {
  const json hit = json::parse(R"({"title": null, "state": "", "number": 0})");
  EXPECT_EQ(default_if_missing(hit, "title", "(untitled)"), json(nullptr));
  EXPECT_EQ(default_if_missing(hit, "state", "unknown"), json(""));
  EXPECT_EQ(default_if_missing(hit, "number", "?"), json(0));
  EXPECT_EQ(default_if_missing(hit, "absent", "(untitled)"), json("(untitled)"));
  EXPECT_EQ(default_if_missing(json::array(), "title", "x"), json("x"));
}

// default_if_empty goes by is_empty_value, so the number 0 under "n" gives way to 7 just as an
// empty string or a null does.
TEST(Fields, DefaultIfEmptyReplacesEmptyValues) {
  const json record =
      json::parse(R"({"subject": "", "package": null, "severity": "grave", "n": 0})");
  EXPECT_EQ(default_if_empty(record, "subject", "(untitled)"), json("(untitled)"));
  EXPECT_EQ(default_if_empty(record, "package", "(no package)"), json("(no package)"));
  EXPECT_EQ(default_if_empty(record, "severity", "unknown"), json("grave"));
  EXPECT_EQ(default_if_empty(record, "n", 7), json(7));
  EXPECT_EQ(default_if_empty(record, "missing", "x"), json("x"));
}

TEST(Fields, ObjectMemberOnlyYieldsObjects) {
  const json hit =
      json::parse(R"({"pull_request": {"merged_at": null}, "author": "x", "c": null})");
  EXPECT_EQ(object_member(hit, "pull_request"), json::parse(R"({"merged_at": null})"));
  EXPECT_EQ(object_member(hit, "author"), json::object());
  EXPECT_EQ(object_member(hit, "c"), json::object());
  EXPECT_EQ(object_member(hit, "missing"), json::object());
}

TEST(Fields, ReadersReturnTheValueWhereItLives) {
  const json hit = json::parse(R"({"pull_request": {"merged_at": null}, "title": "t"})");
  const json fallback = "(untitled)";
  // The results are references: a present member comes back as the object's own element and a
  // missing one as the fallback object itself, so a result is good only while both of them live.
  EXPECT_EQ(&default_if_missing(hit, "title", fallback), &hit["title"]);
  EXPECT_EQ(&default_if_missing(hit, "absent", fallback), &fallback);
  EXPECT_EQ(&default_if_empty(hit, "title", fallback), &hit["title"]);
  EXPECT_EQ(&object_member(hit, "pull_request"), &hit["pull_request"]);
}

TEST(Fields, PickedMembersKeepOnlyTheNamedOnes) {
  struct Case {
    const char* object;
    const char* expected;
  };
  // Only a top-level object is filtered: an array of objects and a string come back whole, and a
  // named member holding null stays.
  const std::vector<Case> cases{
      {R"({"a": 1, "b": {"c": 2}, "d": 3})", R"({"a": 1, "b": {"c": 2}})"},
      {R"({"a": null, "z": 1})", R"({"a": null})"},
      {R"({"z": 1})", R"({})"},
      {R"([{"a": 1}])", R"([{"a": 1}])"},
      {R"("text")", R"("text")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    EXPECT_EQ(picked_members(json::parse(c.object), {"a", "b"}), json::parse(c.expected));
  }
}

TEST(Fields, Display) {
  EXPECT_EQ(display(json("text")), "text");
  EXPECT_EQ(display(json(42)), "42");
  EXPECT_EQ(display(json(-3)), "-3");
  // A floating 42.0 prints like the integer 42 while 2.5 keeps its fraction; null prints as
  // nothing and a string prints without quotes.
  EXPECT_EQ(display(json(42.0)), "42");
  EXPECT_EQ(display(json(2.5)), "2.5");
  EXPECT_EQ(display(json(nullptr)), "");
  EXPECT_EQ(display(json(true)), "true");
}

} // namespace
} // namespace plovrin::sources
