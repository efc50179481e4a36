#include <db/array_literal.hpp>
#include <db/errors.hpp>
#include <db/target.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::db {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(DbTarget, NamesHostPortAndDatabaseButNeverThePassword) {
  const struct {
    const char* address;
    const char* described;
    const char* public_address;
  } cases[] = {
      {"postgresql://udd-mirror:udd-mirror@udd-mirror.debian.net/udd",
       "database \"udd\" on udd-mirror.debian.net",
       "postgresql://udd-mirror.debian.net/udd"},
      {"postgresql://me:Top-Secret@db.example.org:6543/udd?sslmode=require",
       "database \"udd\" on db.example.org port 6543",
       "postgresql://db.example.org:6543/udd"},
      {"host=10.0.0.1 dbname=udd user=me password=Top-Secret",
       "database \"udd\" on 10.0.0.1",
       "postgresql://10.0.0.1/udd"},
      {"postgresql:///udd", "database \"udd\" on localhost", "postgresql://localhost/udd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const Target target = read_target(c.address);
    EXPECT_EQ(describe(target), c.described);
    EXPECT_EQ(public_address(target), c.public_address);
  }
}

TEST(DbTarget, AnUnreadableAddressIsNotRepeated) {
  for (const char* address : {"postgresql://me:Top-Secret@host/udd?no_such_word=Top-Secret",
                              "password=Top-Secret 'unterminated"}) {
    SCOPED_TRACE(address);
    try {
      read_target(address);
      ADD_FAILURE() << "no failure";
    } catch (const ConnectFailure& failure) {
      EXPECT_EQ(failure.kind(), "ConnectError");
      EXPECT_THAT(failure.what(), Not(HasSubstr("Top-Secret")));
    }
  }
}

TEST(DbTarget, MessagesLoseThePasswordUnlessItIsTheGuestLogin) {
  const Target secret = read_target("postgresql://me:Top-Secret@host/udd");
  EXPECT_EQ(without_password("user me with Top-Secret and Top-Secret", secret),
            "user me with *** and ***");
  // A guest login's password is its user's name, which messages may name.
  const Target guest = read_target("postgresql://udd-mirror:udd-mirror@udd-mirror.debian.net/udd");
  EXPECT_EQ(without_password("for user \"udd-mirror\"", guest), "for user \"udd-mirror\"");
}

TEST(DbArrayLiteral, QuotesEveryElement) {
  const struct {
    std::vector<std::string> texts;
    const char* literal;
  } cases[] = {
      {{}, "{}"},
      {{"alice@example.org"}, "{\"alice@example.org\"}"},
      {{"a,b", "NULL", "{x}"}, "{\"a,b\",\"NULL\",\"{x}\"}"},
      {{"say \"hi\"", "back\\slash", "x' OR '1'='1"},
       "{\"say \\\"hi\\\"\",\"back\\\\slash\",\"x' OR '1'='1\"}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(array_literal(c.texts), c.literal);
  }
}

} // namespace
} // namespace plovrin::db
