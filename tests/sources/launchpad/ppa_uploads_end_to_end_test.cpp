/*
 * Runs the built program end to end against a Launchpad mock and checks its PPA uploads section.
 * JdoePpas sets up the mock: one listing of two PPAs, and a getPublishedSources answer for each
 * PPA holding publications inside and around the week of 2024-03-03 to 2024-03-11. Each test gets
 * a fresh JdoePpas through the LaunchpadPpaUploads fixture and may re-serve or break a route
 * before calling run. The tests cover the text output, the order and query of every request, an
 * empty PPA list, failures that turn into warnings, cleaning of hostile package text, and the JSON
 * and Markdown formats.
 */
#include <support/format_checks.hpp>
#include <support/hostile_text.hpp>
#include <support/run_binary.hpp>
#include <support/section_blocks.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "mock.hpp"
#include "sample_week.hpp"

namespace plovrin::testing {
namespace {

using nlohmann::json;

// Paths of the two PPAs under the API root, without the leading "/devel/". They are used both to
// serve the sources and to check which requests were made.
const std::string MAIN_PPA = "~jdoe/+archive/ubuntu/ppa";
const std::string TOOLS_PPA = "~jdoe/+archive/ubuntu/tools";

// What jdoe's week in the two PPAs of SetUp gives.
const std::string UPLOADS_SECTION =
    "PPA uploads (3)\n"
    "  hello 2.10-1ubuntu1~ppa1\n"
    "    ~jdoe/ubuntu/ppa · noble · Published · created/signed 2024-03-05\n"
    "    https://launchpad.net/~jdoe/+archive/ubuntu/ppa/+sourcepub/11\n"
    "  tool 1.0-1\n"
    "    ~jdoe/ubuntu/tools · jammy · Pending · signed 2024-03-08\n"
    "    https://launchpad.net/~jdoe/+archive/ubuntu/tools\n"
    "  tool 0.9-1\n"
    "    ~jdoe/ubuntu/tools · jammy · Superseded · sponsored 2024-03-03\n"
    "    https://launchpad.net/~jdoe/+archive/ubuntu/tools/+sourcepub/22\n";

// Wraps entries as one whole collection page: start 0 and total_size equal to the entry count, so
// the client has nothing more to page through.
Reply ppa_listing(const json& entries) {
  return Reply{.body =
                   json{{"start", 0}, {"total_size", entries.size()}, {"entries", entries}}.dump()};
}

// jdoe's PPAs "ppa" and "tools", with publications in and around the week of
// 2024-03-03 to 2024-03-10, by jdoe and by others, newest first as asked.
class JdoePpas {
public:
  // The expected section follows from the window's bounds: "tool 0.9-1", created at exactly
  // 2024-03-03T00:00:00Z, is kept, while "hello 2.10-2", created at exactly 2024-03-11, is left
  // out. So the start is inclusive and the end exclusive. "bobs" is left out because jdoe holds no
  // role in it.
  JdoePpas() {
    serve_ppas({archive("ppa"), archive("tools")});
    serve_sources(
        MAIN_PPA,
        {
            // Just after the week.
            publication("hello", "2.10-2", "2024-03-11T00:00:00+00:00", {{"creator", "~jdoe"}}),
            // Someone else's.
            publication("bobs", "1.0", "2024-03-06T08:00:00Z", {{"creator", "~bob"}}),
            publication("hello",
                        "2.10-1ubuntu1~ppa1",
                        "2024-03-05T10:00:00.123456+00:00",
                        {{"creator", "~jdoe"}, {"package_signer", "~jdoe"}, {"id", "11"}}),
            // Just before the week.
            publication(
                "hello", "2.10-1", "2024-03-02T23:59:59.999999+00:00", {{"creator", "~jdoe"}}),
        });
    serve_sources(TOOLS_PPA,
                  {
                      publication("tool",
                                  "1.0-1",
                                  "2024-03-08T00:00:00+00:00",
                                  {{"creator", "~bob"},
                                   {"package_signer", "~jdoe"},
                                   {"series", "jammy"},
                                   {"status", "Pending"}}),
                      publication("tool",
                                  "0.9-1",
                                  "2024-03-03T00:00:00Z",
                                  {{"creator", "~bob"},
                                   {"package_signer", "~bob"},
                                   {"sponsor", "~jdoe"},
                                   {"series", "jammy"},
                                   {"status", "Superseded"},
                                   {"id", "22"}}),
                  });
  }

  // The "reference" is what the section prints as the PPA name. The "web_link" becomes an upload's
  // URL when its publication has no page of its own, as with "tool 1.0-1".
  json archive(const std::string& name) const {
    return {{"self_link", lp.api("~jdoe/+archive/ubuntu/" + name)},
            {"web_link", "https://launchpad.net/~jdoe/+archive/ubuntu/" + name},
            {"name", name},
            {"reference", "~jdoe/ubuntu/" + name}};
  }

  // Tests call this again after construction to replace the listing, as the empty-PPAs test does
  // with an empty array.
  void serve_ppas(const json& archives) {
    lp.server.on("GET", "/devel/" + LaunchpadMock::PPAS, ppa_listing(archives));
  }

  // Answers getPublishedSources on the archive at `path` with `entries`.
  void serve_sources(const std::string& path, const json& entries) {
    // Only getPublishedSources is answered. Any other ws.op gets a plain-text 400, so a wrong
    // operation name would show up as a warning instead of data.
    lp.server.on("GET", "/devel/" + path, Handler([entries](const RecordedRequest& request) {
                   return request.param("ws.op") == "getPublishedSources"
                              ? ppa_listing(entries)
                              : Reply{.status = 400,
                                      .body = "No such operation",
                                      .content_type = "text/plain"};
                 }));
  }

  // A publication in the release pocket of noble, published, with the
  // people named in `facts` ("creator": "~jdoe"…) and, with an "id", a page.
  json publication(const std::string& package,
                   const std::string& version,
                   const std::string& created,
                   const std::map<std::string, std::string>& facts) const {
    // Returns the fact named `name`, or `otherwise` when `facts` lacks it.
    const auto fact = [&](const std::string& name, const std::string& otherwise) {
      const auto found = facts.find(name);
      return found == facts.end() ? otherwise : found->second;
    };
    // All three person links start as JSON null, so the reader sees them present but empty unless
    // the loop below fills them in.
    json item{{"source_package_name", package},
              {"source_package_version", version},
              {"date_created", created},
              {"distro_series_link", lp.api("ubuntu/" + fact("series", "noble"))},
              {"pocket", "Release"},
              {"status", fact("status", "Published")},
              {"creator_link", nullptr},
              {"package_signer_link", nullptr},
              {"sponsor_link", nullptr}};
    // Each literal is copied into a std::string so that `link + "_link"` concatenates strings. For
    // example, {"package_signer", "~jdoe"} becomes package_signer_link = lp.api("~jdoe").
    for (const std::string link : {"creator", "package_signer", "sponsor"}) {
      if (facts.contains(link)) {
        item[link + "_link"] = lp.api(facts.at(link));
      }
    }
    // Only publications with an "id" get self_link and web_link. The web link names the tools PPA
    // whenever a "series" fact is given, because in this fixture only the tools publications set a
    // series.
    if (facts.contains("id")) {
      item["self_link"] = lp.api("+sourcepub/" + facts.at("id"));
      item["web_link"] = std::string("https://launchpad.net/~jdoe/+archive/ubuntu/") +
                         (facts.contains("series") ? "tools" : "ppa") + "/+sourcepub/" +
                         facts.at("id");
    }
    return item;
  }

  // Always limits the run to the ppa-uploads section. `extra` is appended after, for example
  // "--max-requests 1" or a format option.
  RunResult run(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> args{"--sections", "ppa-uploads"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_week(lp, args);
  }

  LaunchpadMock lp;
};

// `week` is declared before `lp`, so it is built first and `lp` can bind to its mock.
class LaunchpadPpaUploads : public ::testing::Test {
protected:
  JdoePpas week;
  LaunchpadMock& lp = week.lp;
  RunResult run(const std::vector<std::string>& extra = {}) const { return week.run(extra); }
};

// Checks for a clean exit, an empty stderr, no section other than PPA uploads, the exact section
// text set off by blank lines, and no Warnings block.
TEST_F(LaunchpadPpaUploads, ListsWhatThePersonUploadedInTheWindowAlone) {
  const RunResult result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(only_sections(result.out, {"PPA uploads"}), result.out);
  EXPECT_NE(result.out.find("\n" + UPLOADS_SECTION + "\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("Warnings"), std::string::npos) << result.out;
}

// The program must fetch the person, then the PPA list, then each PPA in listing order. The
// created_since_date value is the window start as a quoted JSON string. No upper date bound is
// sent, so the program itself drops "hello 2.10-2".
TEST_F(LaunchpadPpaUploads, AsksOnceForThePpasAndOnceForEachSinceTheWindowNewestFirst) {
  // One request at a time, so that they arrive in the order they are made.
  ASSERT_EQ(run({"--max-requests", "1"}).exit_code, 0);
  const std::vector<std::pair<std::string, Pairs>> expected{
      {"/devel/~jdoe", {}},
      {"/devel/" + LaunchpadMock::PPAS, {{"ws.size", "300"}}},
      {"/devel/" + MAIN_PPA,
       {{"ws.op", "getPublishedSources"},
        {"created_since_date", "\"2024-03-03T00:00:00+00:00\""},
        {"order_by_date", "true"},
        {"ws.size", "300"}}},
      {"/devel/" + TOOLS_PPA,
       {{"ws.op", "getPublishedSources"},
        {"created_since_date", "\"2024-03-03T00:00:00+00:00\""},
        {"order_by_date", "true"},
        {"ws.size", "300"}}},
  };
  // Compares path and query pairwise, in arrival order.
  const auto requests = lp.server.requests();
  ASSERT_EQ(requests.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(requests[i].path, expected[i].first);
    EXPECT_EQ(requests[i].query, expected[i].second);
  }
}

// With no PPAs, only the person and the listing are fetched (two requests), and the section still
// prints with its "(none)" line.
TEST_F(LaunchpadPpaUploads, APersonWithoutPpasHasAnEmptySectionAfterOneListing) {
  week.serve_ppas(json::array());
  const RunResult result = run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.out.find("\nPPA uploads (0)\n  (none)\n\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("Warnings"), std::string::npos) << result.out;
  EXPECT_EQ(lp.server.requests().size(), 2u);
}

// Each case breaks one route and expects exit code 0, an empty stderr, one warning naming what
// failed, and the start of the section that is still printed.
TEST_F(LaunchpadPpaUploads, FailedListingsBecomeWarningsNamingWhatFailed) {
  struct Case {
    std::string name;
    std::function<void(JdoePpas&)> break_it;
    std::string warning;
    std::string section;
  };
  // The three cases break, in turn: one PPA's sources (500), the PPA listing (503), and the person
  // record, which loses its PPA link.
  const std::vector<Case> cases{
      {"the uploads of one PPA",
       [](JdoePpas& test) { test.lp.server.on("GET", "/devel/" + MAIN_PPA, failure(500)); },
       "PPA uploads: PPA ~jdoe/ubuntu/ppa: HTTPStatusError: HTTP 500 Internal Server Error",
       // The other PPA's uploads stay.
       "PPA uploads (2)\n  tool 1.0-1\n"},
      {"the listing of the PPAs",
       [](JdoePpas& test) {
         // Without the listing no PPA is known, so the section is empty.
         test.lp.server.on("GET", "/devel/" + LaunchpadMock::PPAS, failure(503));
       },
       "PPA uploads: HTTPStatusError: HTTP 503 Service Unavailable",
       "PPA uploads (0)\n  (none)\n"},
      {"a person without a link to PPAs",
       [](JdoePpas& test) {
         // The person reply carries only its self_link, so the program never learns where the PPAs
         // are listed.
         test.lp.server.on("GET",
                           "/devel/~jdoe",
                           Reply{.body = json{{"self_link", test.lp.api("~jdoe")}}.dump()});
       },
       "PPA uploads: UnexpectedResponse: the Launchpad web service sent a person without PPAs: "
       "{api}~jdoe",
       "PPA uploads (0)\n  (none)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh JdoePpas for each case keeps one case's broken route from affecting the next.
    JdoePpas test;
    c.break_it(test);
    const RunResult result = test.run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    std::string warning = c.warning;
    // "{api}" is replaced with the mock's API root, which is known only at run time. The 5 is the
    // length of "{api}".
    if (const auto at = warning.find("{api}"); at != std::string::npos) {
      warning.replace(at, 5, test.lp.api(""));
    }
    EXPECT_NE(
        result.out.find("Warnings (partial data — some queries failed):\n  " + warning + "\n"),
        std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\n" + c.section), std::string::npos) << result.out;
  }
}

// `run_with` re-serves the main PPA with a single publication whose package name and version are
// both `text`. The publication has no signer or sponsor, so its only role is "created".
TEST_F(LaunchpadPpaUploads, HostilePackageTextReachesTheTerminalCleaned) {
  const auto run_with = [this](const std::string& text, bool in_json) {
    const std::string shown = in_json ? text : "plain";
    week.serve_sources(
        MAIN_PPA,
        json::array({week.publication(
            shown, shown, "2024-03-05T10:00:00Z", {{"creator", "~jdoe"}, {"id", "11"}})}));
    return run();
  };
  // The baseline run must show the plain name and version, with the "created" role only. The later
  // checks compare against this run.
  const RunResult plain = run_with("plain", true);
  ASSERT_NE(plain.out.find("  plain plain\n    ~jdoe/ubuntu/ppa · noble · Published · created "
                           "2024-03-05\n"),
            std::string::npos)
      << plain.out;
  expect_clean_runs(run_with, plain);

  // ESC and BEL become U+FFFD and "\r\n" becomes one space. The cleaned name and version then
  // appear side by side, separated by a single space.
  const RunResult escaped = run_with("hello\x1b[2J\r\n\x07", true);
  // Controls shown as U+FFFD, the line break as a space, on the headline alone.
  const std::string cleaned = "hello\uFFFD[2J \uFFFD";
  EXPECT_NE(escaped.out.find("\n  " + cleaned + " " + cleaned + "\n    ~jdoe/ubuntu/ppa · "),
            std::string::npos)
      << escaped.out;
}

// The window strings passed here are the same week that run_week asks for.
TEST_F(LaunchpadPpaUploads, JsonAndMarkdownCarryTheUploads) {
  const json document =
      expect_formats_of([this](const std::vector<std::string>& format) { return run(format); },
                        "2024-03-03T00:00:00Z",
                        "2024-03-11T00:00:00Z");

  // The JSON must contain exactly one section, and every entry in it must be of kind "upload".
  EXPECT_EQ(section_kinds(document),
            (std::map<std::string, std::set<std::string>>{{"PPA uploads", {"upload"}}}));
  const json& entries = document["reports"][0]["sections"][0]["entries"];
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]["title"], "hello 2.10-1ubuntu1~ppa1");
  EXPECT_EQ(entries[0]["url"], "https://launchpad.net/~jdoe/+archive/ubuntu/ppa/+sourcepub/11");
  // The date keeps its microseconds, and its "+00:00" offset is written as "Z".
  EXPECT_EQ(entries[0]["date"], "2024-03-05T10:00:00.123456Z");
  EXPECT_EQ(entries[0]["repository"], "~jdoe/ubuntu/ppa");
  // The roles come from creator_link and package_signer_link, which both point to jdoe.
  EXPECT_EQ(entries[0]["roles"], json({"created", "signed"}));
  EXPECT_EQ(entries[0]["status"], "Published");
  // "tool 1.0-1" has no id, so its URL falls back to the tools PPA's web link.
  EXPECT_EQ(entries[1]["url"], "https://launchpad.net/~jdoe/+archive/ubuntu/tools");
  // In "tool 0.9-1" jdoe is only the sponsor, so the single role is "sponsored".
  EXPECT_EQ(entries[2]["roles"], json({"sponsored"}));
}

} // namespace
} // namespace plovrin::testing
