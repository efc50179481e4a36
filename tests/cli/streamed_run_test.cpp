#include <cli/streamed_run.hpp>
#include <report/render_run.hpp>
#include <report/sample_report.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace plovrin::cli {
namespace {

using report::AccountReport;

TEST(StreamedRun, EachReportIsWrittenOnceItAndThoseBeforeItAreFinished) {
  ActivityReport first = report::empty_report("github", "alice");
  first.sections = {Section{"Issues", {ActivityEntry({"One issue", "https://x/1"})}}};
  const std::vector<AccountReport> accounts{
      {first}, {report::empty_report("gitlab", "bob")}, {report::empty_report("bts", "carol")}};
  for (const char* name : {"text", "markdown", "json"}) {
    SCOPED_TRACE(name);
    const report::OutputFormat format = *report::read_format(name);
    const std::string whole = report::render_run(format, report::SAMPLE_WINDOW, accounts) + "\n";
    std::ostringstream out;
    StreamedRun printed(out, format, report::SAMPLE_WINDOW, accounts.size());

    printed.finished(2, accounts[2]);
    const std::string before_first = out.str();
    printed.finished(0, accounts[0]);
    const std::string after_first = out.str();
    printed.finished(1, accounts[1]);
    EXPECT_EQ(printed.close(), std::nullopt);

    // Whole lines only, and the third waits for the second.
    EXPECT_TRUE(whole.starts_with(before_first));
    EXPECT_TRUE(before_first.empty() || before_first.ends_with('\n'));
    EXPECT_GT(after_first.size(), before_first.size());
    EXPECT_TRUE(after_first.ends_with('\n'));
    EXPECT_TRUE(whole.starts_with(after_first));
    EXPECT_EQ(after_first.find("gitlab"), std::string::npos);
    EXPECT_NE(after_first.find("Issues"), std::string::npos);
    EXPECT_EQ(out.str(), whole);
  }
}

TEST(StreamedRun, AFailedWriteIsReportedAndEndsTheOutput) {
  std::ostringstream out;
  StreamedRun printed(out, report::OutputFormat::text, report::SAMPLE_WINDOW, 2);
  printed.finished(0, AccountReport{report::empty_report("github", "alice")});
  out.setstate(std::ios::badbit);
  printed.finished(1, AccountReport{report::empty_report("gitlab", "bob")});
  EXPECT_EQ(printed.close(), "the output stream failed");
}

} // namespace
} // namespace plovrin::cli
