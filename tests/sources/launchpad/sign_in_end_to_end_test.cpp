/*
 * Runs the built plovrin binary against a LaunchpadMock loopback server to check the Launchpad
 * sign-in from the outside: using stored credentials, first-use authorisation on a terminal,
 * refusals, polling and what is written to the credentials file. The LaunchpadSignIn fixture
 * answers every report query with an empty page and hands out a fixed request token, so each test
 * adds only the access-token replies or files it needs. Runs go through run or run_on_terminal,
 * which add the common arguments and point XDG_CONFIG_HOME into a temporary home. Checks then read
 * the server's recorded requests, the exit code, both output streams and the files left behind.
 */
#include <support/run_binary.hpp>
#include <support/screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "mock.hpp"

namespace plovrin::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class LaunchpadSignIn : public ::testing::Test {
protected:
  void SetUp() override {
    // A first page with start 0 and no entries lets every collection query finish at once, so a
    // report succeeds with no data to show.
    const json empty{{"start", 0}, {"entries", json::array()}};
    // Each named operation answers with the same empty page however often it is called, so no test
    // depends on how many searches the report makes.
    for (const std::string operation :
         {"getMergeProposals", "getRequestedReviews", "searchTasks"}) {
      lp.on_operation(operation, Handler([empty](const RecordedRequest&) {
                        return Reply{.body = empty.dump()};
                      }));
    }
    lp.server.on("GET", "/devel/+git", Reply{.body = empty.dump()});
    // The request-token step always yields REQTOK with secret REQSEC. Later checks look for REQTOK
    // in the printed authorisation address, and check that REQSEC never appears in the output.
    lp.server.on("POST",
                 "/+request-token",
                 Reply{.body = json{{"oauth_token", "REQTOK"},
                                    {"oauth_token_secret", "REQSEC"},
                                    {"oauth_token_consumer", "plovrin"}}
                                   .dump()});
  }

  std::vector<std::string> arguments(const std::vector<std::string>& extra) const {
    // A fixed user and date window keep the set of queries identical across tests, so the request
    // counts below can be compared.
    std::vector<std::string> args{"launchpad",
                                  "jdoe",
                                  "--service-root",
                                  lp.root(),
                                  "--since",
                                  "2024-03-03",
                                  "--until",
                                  "2024-03-11"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::map<std::string, std::string> environment(std::map<std::string, std::string> more) const {
    // emplace leaves an existing key alone, so a caller that passes its own XDG_CONFIG_HOME keeps
    // it; NoSignInStartsWhoseGrantCouldNotBeSaved depends on this.
    more.emplace("XDG_CONFIG_HOME", (home.path() / "xdg").string());
    return more;
  }

  // Run as a script would be, standard input and standard error no terminal.
  RunResult run(const std::vector<std::string>& extra,
                const std::map<std::string, std::string>& env = {}) const {
    return run_plovrin(arguments(extra), environment(env));
  }
  // Run by a person at a terminal.
  RunResult run_on_terminal(const std::vector<std::string>& extra,
                            const std::map<std::string, std::string>& env = {}) const {
    return run_plovrin_on_terminal(arguments(extra), environment(env));
  }

  // Matches on the path alone, so the person request and the operations called on ~jdoe with
  // different query parameters are all counted together.
  std::vector<RecordedRequest> requests_to(const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (auto& request : lp.server.requests()) {
      if (request.path == path) {
        found.push_back(request);
      }
    }
    return found;
  }

  // Every request to the web service carried the token and its secret.
  void expect_signed_with(const std::string& token, const std::string& decoded_signature) const {
    for (const auto& request : lp.server.requests()) {
      // Only web-service calls under /devel/ are checked; the token steps go to /+request-token
      // and /+access-token.
      if (request.path.starts_with("/devel/")) {
        SCOPED_TRACE(request.target);
        // Only the tail of the header is compared. The consumer key, token and signature must end
        // it in that order, while the other OAuth parameters before them are not constrained.
        EXPECT_TRUE(request.header("Authorization")
                        .value_or("")
                        .ends_with("oauth_consumer_key=\"plovrin\", oauth_token=\"" + token +
                                   "\", oauth_signature=\"" + decoded_signature + "\""));
      }
    }
  }

  LaunchpadMock lp;
  TempDir home;
};

TEST_F(LaunchpadSignIn, StoredCredentialsSignEveryRequest) {
  // Mode 0600 gives access to the owner only, so no permissions warning is printed and standard
  // error is expected to be empty.
  const fs::path file = home.write("lp.ini",
                                   "[1]\nconsumer_key = plovrin\nconsumer_secret = \n"
                                   "access_token = ATOK\naccess_secret = S&C\n",
                                   0600);
  const RunResult result = run({"--credentials-file", file.string()});

  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.out.starts_with("Activity report — launchpad / ~jdoe\n"));
  // With usable stored credentials, no request token is ever asked for.
  EXPECT_TRUE(requests_to("/+request-token").empty());
  EXPECT_EQ(requests_to("/devel/~jdoe").size(), 6u); // the person and five queries
  // Sent as "%26S%2526C"; the loopback server decodes header values once.
  expect_signed_with("ATOK", "&S%26C");
}

// With the default store (false) or a file named by --credentials-file (true).
class LaunchpadFirstUse : public LaunchpadSignIn, public ::testing::WithParamInterface<bool> {
protected:
  // With the parameter true, the store is named explicitly; otherwise the program picks its
  // default store and no option is passed.
  std::vector<std::string> options() const {
    if (GetParam()) {
      return {"--credentials-file", store().string()};
    }
    return {};
  }
  fs::path store() const {
    if (GetParam()) {
      return home.path() / "given.ini";
    }
    return home.path() / "xdg" / "plovrin" /
           ("launchpad-http-127.0.0.1_" + std::to_string(lp.server.port()) + ".ini");
  }
};

// Bool() instantiates every TEST_P of this suite twice, once with false and once with true.
INSTANTIATE_TEST_SUITE_P(Stores, LaunchpadFirstUse, ::testing::Bool());

TEST_P(LaunchpadFirstUse, AuthorisesStoresAndReuses) {
  // Two "not yet reviewed" 401 replies before the grant make the program poll three times. The
  // granted secret arrives form-encoded, so ACC%26SEC decodes to ACC&SEC.
  lp.server.on_sequence("POST",
                        "/+access-token",
                        {Reply{.status = 401,
                               .body = "Request token has not yet been reviewed. Try again later.",
                               .content_type = "text/plain"},
                         Reply{.status = 401,
                               .body = "Request token has not yet been reviewed. Try again later.",
                               .content_type = "text/plain"},
                         Reply{.body = "oauth_token=ACCTOK&oauth_token_secret=ACC%26SEC",
                               .content_type = "text/plain"}});

  const RunResult first = run_on_terminal(options());
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_TRUE(first.out.starts_with("Activity report — launchpad / ~jdoe\n"));
  // The authorisation address is printed on a line of its own, indented by four spaces, and
  // carries the request token and both read permissions.
  EXPECT_NE(first.err.find("\n    " + lp.root() +
                           "+authorize-token?oauth_token=REQTOK"
                           "&allow_permission=READ_PUBLIC&allow_permission=READ_PRIVATE\n"),
            std::string::npos)
      << first.err;
  // No secret and no access token may reach either stream, in decoded or encoded form. REQTOK is
  // allowed because it is part of the printed address.
  for (const std::string secret : {"REQSEC", "ACCTOK", "ACC&SEC", "ACC%26SEC"}) {
    EXPECT_EQ(first.err.find(secret), std::string::npos) << secret;
    EXPECT_EQ(first.out.find(secret), std::string::npos) << secret;
  }

  const auto request_token = requests_to("/+request-token");
  ASSERT_EQ(request_token.size(), 1u);
  // The PLAINTEXT signature joins the consumer secret and the token secret with '&',
  // percent-encoded. Before any token exists, it is just the encoded '&'.
  EXPECT_EQ(request_token[0].body,
            "oauth_consumer_key=plovrin&oauth_signature_method=PLAINTEXT&oauth_signature=%26");
  const auto exchanges = requests_to("/+access-token");
  ASSERT_EQ(exchanges.size(), 3u);
  for (const auto& exchange : exchanges) {
    // Every poll resends the same request token, signed with '&' followed by the request secret.
    EXPECT_EQ(exchange.body,
              "oauth_consumer_key=plovrin&oauth_signature_method=PLAINTEXT"
              "&oauth_token=REQTOK&oauth_signature=%26REQSEC");
  }
  expect_signed_with("ACCTOK", "&ACC%26SEC");

  // The stored file is owner-only. For the default store, the program also creates the plovrin
  // directory owner-only; a given file's directory belongs to the test, so it is not checked.
  EXPECT_EQ(plovrin::testing::file_mode(store()), 0600u);
  if (!GetParam()) {
    EXPECT_EQ(plovrin::testing::file_mode(store().parent_path()), 0700u);
  }
  // The secret is stored decoded (ACC&SEC), next to the consumer key and an empty consumer secret,
  // under the section "[1]".
  EXPECT_EQ(plovrin::testing::read_file(store()),
            "[1]\nconsumer_key = plovrin\nconsumer_secret = \naccess_token = ACCTOK\n"
            "access_secret = ACC&SEC\n");

  // The next run uses the stored token and asks for none.
  const RunResult second = run(options());
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.err, "");
  // The counts are cumulative over both runs, so unchanged counts mean the second run made no
  // token requests.
  EXPECT_EQ(requests_to("/+request-token").size(), 1u);
  EXPECT_EQ(requests_to("/+access-token").size(), 3u);
}

TEST_F(LaunchpadSignIn, RefusedAuthorisationEndsTheRun) {
  // A 403 on the exchange means the user refused. The program must stop at this first answer
  // instead of polling again.
  lp.server.on("POST",
               "/+access-token",
               Reply{.status = 403,
                     .body = "End-user refused to authorize request token.",
                     .content_type = "text/plain"});
  const RunResult result = run_on_terminal({});

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.ends_with("\nerror: the Launchpad authorisation was refused\n"))
      << result.err;
  EXPECT_EQ(requests_to("/+access-token").size(), 1u);
  EXPECT_TRUE(requests_to("/devel/~jdoe").empty());
  // A refused sign-in creates no configuration directory, so nothing is left behind.
  EXPECT_FALSE(fs::exists(home.path() / "xdg" / "plovrin"));
}

TEST_P(LaunchpadFirstUse, WithoutATerminalNothingIsAskedAndTheRunSaysWhatToDo) {
  // run() gives the program no terminal, so it must give up before contacting the server at all.
  const RunResult result = run(options());

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "error: Launchpad sign-in needs a terminal: run `plovrin launchpad USER` once "
            "interactively, or use --anonymous\n");
  // Not even the request token is fetched.
  EXPECT_TRUE(lp.server.requests().empty());
  EXPECT_FALSE(fs::exists(store()));
}

TEST_P(LaunchpadFirstUse, OpensTheAddressInTheBrowserOfAGraphicalSession) {
  lp.server.on(
      "POST",
      "/+access-token",
      Reply{.body = "oauth_token=ACCTOK&oauth_token_secret=ACCSEC", .content_type = "text/plain"});
  TempDir bin;
  bin.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/opened\"\n", 0755);

  const RunResult result =
      run_on_terminal(options(), {{"PATH", bin.path().string()}, {"DISPLAY", ":0"}});

  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::string address = lp.root() +
                              "+authorize-token?oauth_token=REQTOK"
                              "&allow_permission=READ_PUBLIC&allow_permission=READ_PRIVATE";
  // The opener receives exactly one argument: the authorisation address.
  EXPECT_EQ(read_file(bin.path() / "opened"), address + "\n");
  // Opening the browser does not replace printing the address.
  EXPECT_NE(result.err.find("\n    " + address + "\n"), std::string::npos) << result.err;
}

TEST_F(LaunchpadSignIn, WaitingForTheApprovalIsNotCountedAgainstTheTimeout) {
  // Two polls a second apart before the approval: longer than the timeout.
  lp.server.on_sequence("POST",
                        "/+access-token",
                        {Reply{.status = 401, .content_type = "text/plain"},
                         Reply{.status = 401, .content_type = "text/plain"},
                         Reply{.body = "oauth_token=ACCTOK&oauth_token_secret=ACCSEC",
                               .content_type = "text/plain"}});
  // Three exchanges and a complete report show that the wait for approval did not trip the
  // one-second timeout.
  const RunResult result = run_on_terminal({"--timeout", "1"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(result.out.starts_with("Activity report — launchpad / ~jdoe\n")) << result.out;
  EXPECT_EQ(requests_to("/+access-token").size(), 3u);
}

// Two accounts in one report each sign in with their own credentials file, so the instructions
// must appear twice and stay visible once the progress display is gone.
TEST_F(LaunchpadSignIn, SignInsOfAReportKeepTheirInstructionsAboveTheProgress) {
  lp.server.on(
      "POST",
      "/+access-token",
      Reply{.body = "oauth_token=ACCTOK&oauth_token_secret=ACCSEC", .content_type = "text/plain"});
  std::string config;
  for (const std::string name : {"first", "second"}) {
    // Each account entry names its own file under the temporary home; none exists yet, so both
    // accounts start a sign-in.
    config += "[[account]]\nname = \"" + name + "\"\ntype = \"launchpad\"\nuser = \"jdoe\"\n" +
              "service-root = \"" + lp.root() + "\"\ncredentials-file = \"" +
              (home.path() / (name + ".ini")).string() + "\"\n\n";
  }
  const fs::path file = home.write("config.toml", config);
  // Screen replays standard error, control sequences included, on a 200 by 60 grid, so only what a
  // person would finally see is compared. The size keeps the lines from wrapping.
  const TerminalShape shape{200, 60};
  const RunResult result = run_plovrin_on_terminal(
      {"report", "--config", file.string(), "--since", "2024-03-03", "--until", "2024-03-11"},
      environment({}),
      shape);

  ASSERT_EQ(result.exit_code, 0) << result.err;
  Screen screen(shape.columns, shape.rows);
  screen.feed(result.err);
  const std::vector<std::string> shown = screen.shown();
  const std::string address = "    " + lp.root() +
                              "+authorize-token?oauth_token=REQTOK"
                              "&allow_permission=READ_PUBLIC&allow_permission=READ_PRIVATE";
  // Exactly one address line and one "Authorised." line per account must remain on screen.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), address), 2) << result.err;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Authorised."), 2) << result.err;
  for (const std::string& line : shown) {
    // Progress lines carry "(launchpad): ". None may remain, which shows the progress was erased
    // rather than drawn over the instructions.
    EXPECT_EQ(line.find("(launchpad): "), std::string::npos) << line; // the progress is erased
  }
}

// Stored credentials that the service refuses on the first request.
class LaunchpadRefusedCredentials : public LaunchpadSignIn {
protected:
  LaunchpadRefusedCredentials() {
    // The handler refuses only the token OLD, with a 401. Any other token gets the person for a
    // plain GET and an empty page when ws.op names an operation.
    const std::string person = json{{"self_link", lp.api("~jdoe")}, {"name", "jdoe"}}.dump();
    const std::string nothing = json{{"start", 0}, {"entries", json::array()}}.dump();
    lp.server.on("GET", "/devel/~jdoe", Handler([person, nothing](const RecordedRequest& request) {
                   if (request.header("Authorization").value_or("").find("oauth_token=\"OLD\"") !=
                       std::string::npos) {
                     return Reply{
                         .status = 401, .body = "Expired token", .content_type = "text/plain"};
                   }
                   return Reply{.body = request.param("ws.op") ? nothing : person};
                 }));
    // If a new sign-in starts, it is granted at once with NEWTOK and NEWSEC.
    lp.server.on("POST",
                 "/+access-token",
                 Reply{.body = "oauth_token=NEWTOK&oauth_token_secret=NEWSEC",
                       .content_type = "text/plain"});
  }

  // stored_text is declared before file, so it is initialised first and can be written into the
  // file; home already exists because the base class is constructed before these members.
  const std::string stored_text =
      "[1]\nconsumer_key = plovrin\nconsumer_secret = \naccess_token = OLD\naccess_secret = S\n";
  const fs::path file = home.write("stored.ini", stored_text, 0600);
};

TEST_F(LaunchpadRefusedCredentials, WithoutATerminalTheRunNamesTheFileAndTheMend) {
  const RunResult result = run({"--credentials-file", file.string()});

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "error: the stored Launchpad credentials in " + file.string() +
                " were refused (expired or revoked): run `plovrin launchpad jdoe` on a terminal "
                "to sign in again\n");
  // Only the one refused request is made. No sign-in starts, and the stored file is left byte for
  // byte as it was.
  EXPECT_EQ(requests_to("/devel/~jdoe").size(), 1u);
  EXPECT_TRUE(requests_to("/+request-token").empty());
  EXPECT_EQ(read_file(file), stored_text);
}

TEST_F(LaunchpadRefusedCredentials, OnATerminalTheSignInStartsAgainAndReplacesTheFile) {
  const RunResult result = run_on_terminal({"--credentials-file", file.string()});

  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(result.out.starts_with("Activity report — launchpad / ~jdoe\n"));
  // The notice names the file and opens standard error, ahead of the sign-in instructions.
  EXPECT_TRUE(result.err.starts_with("Launchpad refused the stored credentials in " +
                                     file.string() + " (expired or revoked); signing in again.\n"))
      << result.err;
  EXPECT_EQ(requests_to("/+request-token").size(), 1u);
  EXPECT_EQ(read_file(file),
            "[1]\nconsumer_key = plovrin\nconsumer_secret = \naccess_token = NEWTOK\n"
            "access_secret = NEWSEC\n");
  // The replaced file keeps owner-only permissions.
  EXPECT_EQ(file_mode(file), 0600u);
  // The person and five queries with the new token, after the one refused.
  EXPECT_EQ(requests_to("/devel/~jdoe").size(), 7u);
}

TEST_F(LaunchpadSignIn, GrantThatIsNotPrintableAsciiIsRefusedAndNothingIsWritten) {
  // Form-encoded grants: a line break, a tab, a non-ASCII letter, ESC.
  for (const std::string grant :
       {"oauth_token=ATOK&oauth_token_secret=AS7line%0Aaccess_token = FORGED",
        "oauth_token=A%09TOK&oauth_token_secret=S",
        "oauth_token=%C3%A9&oauth_token_secret=S",
        "oauth_token=ATOK&oauth_token_secret=%1B%5B2J"}) {
    SCOPED_TRACE(grant);
    lp.server.on("POST", "/+access-token", Reply{.body = grant, .content_type = "text/plain"});
    // Each grant is rejected after decoding, before it is written and before any web-service call.
    // Once decoded, the first grant would carry a line break and a second access_token line into
    // the file.
    const RunResult result = run_on_terminal({});

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.ends_with("\nerror: Launchpad granted a token or secret that holds "
                                     "anything but printable ASCII; nothing was stored\n"))
        << result.err;
    EXPECT_FALSE(fs::exists(home.path() / "xdg" / "plovrin"));
    EXPECT_TRUE(requests_to("/devel/~jdoe").empty());
  }
}

TEST_F(LaunchpadSignIn, StoredValueThatCouldNotHaveBeenWrittenIsRefused) {
  // The stored token holds a control character. The loader refuses it before any request is sent.
  const fs::path file =
      home.write("lp.ini", "[1]\naccess_token = AT\x1b[2JOK\naccess_secret = S\n", 0600);
  const RunResult result = run({"--credentials-file", file.string()});

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("holds a value that is not printable ASCII"), std::string::npos)
      << result.err;
  EXPECT_TRUE(lp.server.requests().empty());
}

TEST_F(LaunchpadSignIn, NoTokenTravelsInClearTextBeyondTheLoopback) {
  // A non-loopback http root carrying stored credentials is refused before any connection is made.
  // The mock is not used, and the .invalid name resolves to no host.
  const RunResult result = run_plovrin(
      {"launchpad",
       "jdoe",
       "--service-root",
       "http://api.launchpad.invalid/",
       "--credentials-file",
       home.write("lp.ini", "[1]\naccess_token = ATOK\naccess_secret = S\n", 0600).string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err,
            "error: refusing to send OAuth credentials over plain http to "
            "http://api.launchpad.invalid/; use an https address or --anonymous\n");
}

TEST_F(LaunchpadSignIn, NoSignInStartsWhoseGrantCouldNotBeSaved) {
  // The configuration directory lies below a file: nothing can be made there.
  const fs::path blocker = home.write("blocker", "");
  // XDG_CONFIG_HOME points at a plain file, so the plovrin directory can never be made below it;
  // environment() keeps this value.
  const RunResult result = run_on_terminal({}, {{"XDG_CONFIG_HOME", blocker.string()}});

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  const fs::path store = blocker / "plovrin" /
                         ("launchpad-http-127.0.0.1_" + std::to_string(lp.server.port()) + ".ini");
  // The store is checked for writability before the sign-in starts, so a user is never asked to
  // approve a grant that would then be lost; no request reaches the server.
  EXPECT_TRUE(result.err.ends_with("error: cannot save the Launchpad credentials to '" +
                                   store.string() + "' ('" + blocker.string() +
                                   "': Not a directory), so the sign-in was not started: make it "
                                   "writable or give --credentials-file\n"))
      << result.err;
  EXPECT_TRUE(lp.server.requests().empty());
}

TEST_F(LaunchpadSignIn, ADirectoryIsNoCredentialsFile) {
  // The home directory itself is given as the credentials file.
  const RunResult result = run({"--credentials-file", home.path().string()});

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "error: '" + home.path().string() + "' is a directory, not a credentials file\n");
  EXPECT_TRUE(lp.server.requests().empty());
}

TEST_F(LaunchpadSignIn, StoredCredentialsOthersCanReadAreUsedWithAWarning) {
  // Modes that grant any group or other permission bit warn. 0600 and 0400 give access to the
  // owner only and stay silent, and every run still succeeds.
  const struct {
    int mode;
    bool warned;
  } cases[] = {{0644, true}, {0640, true}, {0604, true}, {0600, false}, {0400, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // to_string prints the mode in decimal, so 0644 becomes lp-420.ini, which gives each mode its
    // own file.
    const fs::path file = home.write("lp-" + std::to_string(c.mode) + ".ini",
                                     "[1]\naccess_token = ATOK\naccess_secret = S\n",
                                     c.mode);
    const RunResult result = run({"--credentials-file", file.string()});

    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("Activity report — launchpad / ~jdoe\n"));
    const std::string quoted = "'" + file.string() + "'";
    EXPECT_EQ(result.err,
              c.warned
                  ? "warning: " + quoted + " is readable by others; run chmod 600 " + quoted + "\n"
                  : "");
  }
}

} // namespace
} // namespace plovrin::testing
