/*
 * Runs the plovrin binary's uploads command, and its report command with a config file, against
 * the shared PostgreSQL server that udd_server loads. It compares the text, JSON and Markdown
 * output with that database's rows. Every test uses the UploadsEndToEnd fixture, which skips when
 * no server can run and builds command lines with run_uploads over one fixed week. The cases cover
 * archive and section choice, sponsorship and NMU facts, addresses sent as parameters, failures
 * with their exit status, the run's own time limit and a NUL in an address.
 */
#include <support/format_checks.hpp>
#include <support/hostile_text.hpp>
#include <support/run_binary.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "udd_database.hpp"

namespace plovrin::testing::udd {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// --until 2024-03-11 ends the window at the midnight that opens that day, so the header names
// 2024-03-10 as the last inclusive day.
const std::vector<std::string> kWindow{"--since", "2024-03-04", "--until", "2024-03-11"};

class UploadsEndToEnd : public ::testing::Test {
protected:
  // GTEST_SKIP inside SetUp keeps the test body from running, so the bodies use server_ without
  // checking it for null.
  void SetUp() override {
    std::string why_not;
    server_ = udd_server(why_not);
    if (server_ == nullptr) {
      GTEST_SKIP() << "no PostgreSQL server for the uploads tests: " << why_not;
    }
  }

  // The tests pass percent-encoded queries such as "?options=-c%20search_path%3Dslow", where %20
  // is a space and %3D an equals sign, to point the session at another schema.
  std::string reader_uri(const std::string& query = "") const {
    return server_->uri(READER, READER_PASSWORD, "udd", query);
  }

  // plovrin uploads ADDRESSES… against `uri` over the tests' window.
  static RunResult run_uploads(const std::vector<std::string>& addresses,
                               const std::string& uri,
                               const std::vector<std::string>& more = {}) {
    // Extra options go last, after the database and the window, so a case can add --archive,
    // --sections, --format or --timeout without repeating the rest.
    std::vector<std::string> args{"uploads"};
    args.insert(args.end(), addresses.begin(), addresses.end());
    args.insert(args.end(), {"--database", uri});
    args.insert(args.end(), kWindow.begin(), kWindow.end());
    args.insert(args.end(), more.begin(), more.end());
    return run_plovrin(args);
  }

  PostgresServer* server_ = nullptr;
};

// Both addresses show on the user line, joined by ", ".
const std::string kHeader = "Activity report — udd / ~alice@example.org, alice@debian.org\n"
                            "Period: 2024-03-04 .. 2024-03-10 (UTC, inclusive)\n";

// Six uploads, newest first, from 2024-03-10 down to 2024-03-04, the window's first day. The first
// entry's sponsor text is spelled as the cleaned output prints it.
const std::string kUploads =
    "Uploads (6)\n"
    "  evil 6.6-6\n"
    "    unstable� � · sponsored for Mallory �[2J�]8;;http://evil.example/�Evil�]8;;� · uploaded "
    "2024-03-10\n"
    "  gadget 1.0-1\n"
    "    unstable · uploaded 2024-03-09\n"
    "  widget 3.0-2\n"
    "    unstable · sponsored for Carol Newcomer · uploaded 2024-03-08\n"
    "  libfoo 0.9-1\n"
    "    experimental · sponsored by Bob Sponsor · uploaded 2024-03-07\n"
    "  frob 1.2-1.1\n"
    "    unstable · NMU · uploaded 2024-03-06\n"
    "  hello 2.10-3\n"
    "    unstable · uploaded 2024-03-04\n";

// Both bugs were closed by the one frob upload of 2024-03-06, so each entry repeats that version
// and date before its bug's address.
const std::string kClosed = "Bugs closed by uploads (2)\n"
                            "  [#1066010] frob\n"
                            "    closed by 1.2-1.1 · uploaded 2024-03-06\n"
                            "    https://bugs.debian.org/1066010\n"
                            "  [#1066020] frob\n"
                            "    closed by 1.2-1.1 · uploaded 2024-03-06\n"
                            "    https://bugs.debian.org/1066020\n";

const std::string kUbuntu = "Ubuntu uploads (1)\n"
                            "  hello 2.10-3ubuntu1\n"
                            "    noble · uploaded 2024-03-06\n";

// Newest first within the window, both ends included; the address in
// capitals matches; sponsorship both ways, the NMU and the two closed bugs
// show; escapes in changelog text reach no terminal.
TEST_F(UploadsEndToEnd, DebianUploadsAndTheBugsTheyClosed) {
  const RunResult result = run_uploads({"alice@example.org", "alice@debian.org"}, reader_uri());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // The header, a blank line, then the sections one blank line apart. A run without --archive
  // prints what --archive debian prints below.
  EXPECT_EQ(result.out, kHeader + "\n" + kUploads + "\n" + kClosed);
  expect_terminal_safe(result.out);
}

TEST_F(UploadsEndToEnd, TheArchiveChoosesTheSections) {
  const struct {
    const char* archive;
    std::string sections;
  } cases[] = {
      {"debian", kUploads + "\n" + kClosed},
      {"ubuntu", kUbuntu},
      {"both", kUploads + "\n" + kClosed + "\n" + kUbuntu},
  };
  // With both archives the Debian sections come first and the Ubuntu one follows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    const RunResult result = run_uploads(
        {"alice@example.org", "alice@debian.org"}, reader_uri(), {"--archive", c.archive});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, kHeader + "\n" + c.sections);
  }
  // A section the archive does not cover is left out even when asked for.
  const RunResult ubuntu_only = run_uploads(
      {"alice@example.org"}, reader_uri(), {"--archive", "ubuntu", "--sections", "all"});
  EXPECT_THAT(ubuntu_only.out, Not(HasSubstr("Uploads (")));
  EXPECT_THAT(ubuntu_only.out, HasSubstr("Ubuntu uploads (1)"));
}

TEST_F(UploadsEndToEnd, AsJsonAndMarkdown) {
  // The runner adds whatever format options expect_formats_of passes after --archive both. The two
  // times are the window's bounds as JSON gives them, the end at the midnight after the last day.
  const nlohmann::json document = expect_formats_of(
      [&](const std::vector<std::string>& format) {
        return run_uploads({"alice@example.org", "alice@debian.org"}, reader_uri(), [&] {
          std::vector<std::string> more{"--archive", "both"};
          more.insert(more.end(), format.begin(), format.end());
          return more;
        }());
      },
      "2024-03-04T00:00:00Z",
      "2024-03-11T00:00:00Z");
  // Both upload sections use the entry kind "upload"; closed bugs have a kind of their own.
  EXPECT_EQ(section_kinds(document),
            (std::map<std::string, std::set<std::string>>{
                {"Uploads", {"upload"}},
                {"Bugs closed by uploads", {"closed-by-upload"}},
                {"Ubuntu uploads", {"upload"}}}));
  const nlohmann::json& closed = document["reports"][0]["sections"][1]["entries"][0];
  EXPECT_EQ(closed["number"], 1066010);
  EXPECT_EQ(closed["repository"], "frob");
  EXPECT_EQ(closed["url"], "https://bugs.debian.org/1066010");
  EXPECT_EQ(closed["closed"], "2024-03-06T12:00:00Z");
  // Entry 4 is frob: counting from 0, newest first, the uploads are evil, gadget, widget, libfoo,
  // frob and hello.
  const nlohmann::json& upload = document["reports"][0]["sections"][0]["entries"][4];
  EXPECT_EQ(upload["title"], "frob 1.2-1.1");
  EXPECT_EQ(upload["repository"], "frob");
  EXPECT_EQ(upload["date"], "2024-03-06T12:00:00Z");
  EXPECT_EQ(upload["distribution"], "unstable");
  EXPECT_EQ(upload["nmu"], true);
  const nlohmann::json& uploads = document["reports"][0]["sections"][0]["entries"];
  // widget (2) was sponsored for Carol Newcomer and libfoo (3) was sponsored by Bob Sponsor.
  // libfoo has no sponsored_for key at all rather than a null one.
  EXPECT_EQ(uploads[2]["sponsored_for"], "Carol Newcomer");
  EXPECT_EQ(uploads[2]["nmu"], false);
  EXPECT_EQ(uploads[3]["sponsored_by"], "Bob Sponsor");
  EXPECT_FALSE(uploads[3].contains("sponsored_for"));

  // The list items carry the facts the text lines show.
  const RunResult markdown =
      run_uploads({"alice@example.org"}, reader_uri(), {"--format", "markdown"});
  // A Markdown item is the title, a dash, the repository and the text line's facts; the date goes
  // without the word "uploaded".
  EXPECT_THAT(markdown.out,
              HasSubstr("- widget 3.0-2 — widget · unstable · sponsored for Carol Newcomer · "
                        "2024-03-08\n"));
  EXPECT_THAT(markdown.out,
              HasSubstr("- libfoo 0.9-1 — libfoo · experimental · sponsored by Bob Sponsor · "
                        "2024-03-07\n"));
  EXPECT_THAT(markdown.out, HasSubstr("- frob 1.2-1.1 — frob · unstable · NMU · 2024-03-06\n"));
}

// The account's options come from the file: archive = "ubuntu" narrows the report to one section.
// The database URI carries the reader's password, which must not reach the output.
TEST_F(UploadsEndToEnd, AConfigFileAccountTakesItsOptionsAndShowsNoPassword) {
  const TempDir home;
  const auto config = home.write("config.toml",
                                 "[[account]]\n"
                                 "type = \"uploads\"\n"
                                 "user = [\"alice@example.org\", \"alice@debian.org\"]\n"
                                 "database = \"" +
                                     reader_uri() +
                                     "\"\n"
                                     "archive = \"ubuntu\"\n");
  std::vector<std::string> args{"report", "--config", config.string(), "--format", "json"};
  args.insert(args.end(), kWindow.begin(), kWindow.end());
  const RunResult result = run_plovrin(args);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(result.out, Not(HasSubstr(READER_PASSWORD)));
  const nlohmann::json report = nlohmann::json::parse(result.out)["reports"][0];
  EXPECT_EQ(report["service"], "udd");
  EXPECT_EQ(report["user"], "alice@example.org, alice@debian.org");
  // The url names the server by socket folder, port and database, without the login or password of
  // the configured URI.
  EXPECT_EQ(report["url"],
            "postgresql://" + server_->socket_folder() + ":" + std::to_string(server_->port()) +
                "/udd");
  ASSERT_EQ(report["sections"].size(), 1u);
  EXPECT_EQ(report["sections"][0]["title"], "Ubuntu uploads");
  EXPECT_EQ(report["sections"][0]["entries"][0]["title"], "hello 2.10-3ubuntu1");
}

// The address travels as a parameter: quotes, backslashes and pattern
// characters match only themselves.
TEST_F(UploadsEndToEnd, AnAddressMatchesOnlyItself) {
  // The quoted SQL fragment finds just one upload, "quote 1-1", and "%" finds nothing, as an
  // unknown address does. Having no Warnings section means every statement ran.
  const struct {
    const char* address;
    std::string uploads;
  } cases[] = {
      {"x' OR '1'='1", "Uploads (1)\n  quote 1-1\n    unstable · uploaded 2024-03-05\n"},
      {"back\\slash@example.org", "Uploads (1)\n  slash 1-1\n    unstable · uploaded 2024-03-05\n"},
      {"%", "Uploads (0)\n  (none)\n"},
      {"nobody@example.org", "Uploads (0)\n  (none)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const RunResult result = run_uploads({c.address}, reader_uri(), {"--sections", "uploads"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(result.out, HasSubstr("\n\n" + c.uploads));
    EXPECT_THAT(result.out, Not(HasSubstr("Warnings")));
  }
}

// A port on the loopback that nothing listens on.
int closed_port() {
  // Binding port 0 lets the kernel choose a free loopback port. getsockname reads back which port
  // it chose, and closing the socket leaves that port with no listener.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(probe);
  return ntohs(address.sin_port);
}

// Without a connection the account fails; a statement that fails on a
// working one is a warning of its section. No output shows the password.
TEST_F(UploadsEndToEnd, FailuresAndTheirExitStatus) {
  // This is how error messages name the test server: the database, then the socket folder and port
  // of the connection.
  const std::string socket = "database \"udd\" on " + server_->socket_folder() + " port " +
                             std::to_string(server_->port());
  const std::string loopback = "127.0.0.1 port " + std::to_string(closed_port());
  const std::string reader_password(READER_PASSWORD);
  // The slow schema sleeps 30 s while statement_timeout is 100 ms, so each of the two sections
  // ends in a QueryTimeout warning and the run still exits 0. The old schema lacks
  // changed_by_email, which gives one QueryError per section.
  const struct {
    const char* name;
    std::string uri;
    int exit_code;
    std::string out; // after the header
    std::string err;
  } cases[] = {
      {"wrong password",
       server_->uri(READER, "not-the-Pw-1", "udd"),
       1,
       "",
       "error: failed to fetch activity: cannot connect to " + socket +
           ": password authentication failed for user \"udd_reader\"\n"},
      {"unreachable host",
       "postgresql://udd_reader:" + reader_password + "@" + loopback.substr(0, 9) + ":" +
           loopback.substr(15) + "/udd?connect_timeout=5",
       1,
       "",
       "error: failed to fetch activity: cannot connect to database \"udd\" on " + loopback +
           ": Connection refused\n"},
      {"statement time-out",
       reader_uri("?options=-c%20statement_timeout%3D100%20-c%20search_path%3Dslow"),
       0,
       "Uploads (0)\n  (none)\n\nBugs closed by uploads (0)\n  (none)\n\n"
       "Warnings (partial data — some queries failed):\n"
       "  uploads: QueryTimeout: canceling statement due to statement timeout (" +
           socket +
           ")\n"
           "  bugs closed by uploads: QueryTimeout: canceling statement due to statement "
           "timeout (" +
           socket + ")\n",
       ""},
      {"older schema",
       reader_uri("?options=-c%20search_path%3Dold"),
       0,
       "Uploads (0)\n  (none)\n\nBugs closed by uploads (0)\n  (none)\n\n"
       "Warnings (partial data — some queries failed):\n"
       "  uploads: QueryError: column u.changed_by_email does not exist (" +
           socket +
           ")\n"
           "  bugs closed by uploads: QueryError: column u.changed_by_email does not exist (" +
           socket + ")\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = run_uploads({"alice@example.org"}, c.uri);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.err, c.err);
    // Only a run that reached the database prints the header; a failed account leaves standard
    // output empty.
    if (c.exit_code == 0) {
      EXPECT_EQ(result.out,
                "Activity report — udd / ~alice@example.org\n"
                "Period: 2024-03-04 .. 2024-03-10 (UTC, inclusive)\n\n" +
                    c.out);
    } else {
      EXPECT_EQ(result.out, "");
    }
    // Neither the real password nor the wrong one may appear on either stream.
    for (const std::string& output : {result.out, result.err}) {
      EXPECT_THAT(output, Not(HasSubstr(READER_PASSWORD)));
      EXPECT_THAT(output, Not(HasSubstr("not-the-Pw-1")));
    }
  }
}

// A statement the server keeps running ends with the account's time.
TEST_F(UploadsEndToEnd, TheAccountsTimeBoundsItsStatements) {
  // With no statement_timeout, the slow schema's 30 s sleep outlasts --timeout 1. The whole run
  // then ends with status 1 and no output rather than with a section warning.
  const RunResult result = run_uploads({"alice@example.org"},
                                       reader_uri("?options=-c%20search_path%3Dslow"),
                                       {"--timeout", "1", "--sections", "uploads"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "error: timed out after 1 s\n");
  EXPECT_EQ(result.out, "");
}

// A NUL would cut the address short where it is sent: the person's rows
// must not come back for "alice@example.org\0x".
TEST_F(UploadsEndToEnd, AnAddressWithANulAsksNothing) {
  const TempDir home;
  const auto config = home.write("config.toml",
                                 "[[account]]\n"
                                 "type = \"uploads\"\n"
                                 "user = [\"alice@example.org\\u0000x\"]\n"
                                 "database = \"" +
                                     reader_uri() + "\"\n");
  std::vector<std::string> args{"report", "--config", config.string(), "--sections", "uploads"};
  args.insert(args.end(), kWindow.begin(), kWindow.end());
  const RunResult result = run_plovrin(args);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("Uploads (0)\n  (none)\n"));
  EXPECT_THAT(result.out,
              HasSubstr("  uploads: QueryError: a value holds a NUL character, which the database "
                        "cannot take\n"));
}

} // namespace
} // namespace plovrin::testing::udd
