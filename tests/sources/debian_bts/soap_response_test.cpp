#include <sources/debian_bts/soap_response.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mock.hpp"

namespace plovrin::sources::debian_bts {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::bts::sample;

TEST(BtsSoapResponse, ReadsBugNumbersFromCapturedAnswers) {
  struct Case {
    std::string file;
    std::vector<BugNumber> expected;
  };
  const Case cases[] = {
      {"01-get_bugs-submitter.response.xml", {1001}},
      {"02-get_bugs-owner.response.xml", {1002}},
      {"03-get_bugs-unknown-address.response.xml", {}},
      {"06-get_bugs-submitter-archive-both.response.xml", {1001, 1003}},
      {"09-get_bugs-owner-minimal.response.xml", {1004}},
      {"11-get_bugs-schema1999-empty.response.xml", {}},
      {"15-soaplite-get_bugs-owner-list.response.xml", {1004, 1002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(parse_get_bugs_response(sample(c.file)), c.expected);
  }
}

TEST(BtsSoapResponse, ReadsTheCapturedStatusBatch) {
  const auto records = parse_get_status_response(sample("04-get_status-batch.response.xml"));
  ASSERT_EQ(records.size(), 4u);

  std::vector<BugNumber> numbers;
  for (const auto& record : records) {
    numbers.push_back(record.bug_num.value_or(-1));
  }
  EXPECT_THAT(numbers, ElementsAre(1001, 1002, 1004, 1005));

  const BugStatus& first = records[0];
  EXPECT_EQ(first.subject, "hello: --help output lists a removed option");
  EXPECT_EQ(first.package, "hello");
  EXPECT_EQ(first.severity, "normal");
  EXPECT_EQ(first.pending, "pending");
  EXPECT_EQ(first.date, make_datetime(2024, 1, 8, 10));
  EXPECT_EQ(first.log_modified, OptionalDateTime(DateTime{std::chrono::seconds{1704967200}}));

  EXPECT_EQ(records[1].pending, "done");
  // Who closed a bug; empty while it is open.
  EXPECT_EQ(records[1].done, "Dana Maintainer <dana@example.org>");
  EXPECT_EQ(first.done, "");
  EXPECT_EQ(records[1].severity, "important");
  // A non-ASCII subject arrives as base64, an all-digit one typed as int.
  EXPECT_EQ(records[2].subject, "hello: garbles “smart quotes” in output");
  EXPECT_EQ(records[2].severity, "serious");
  EXPECT_EQ(records[3].subject, "12345");
  EXPECT_EQ(records[3].date, OptionalDateTime(DateTime{std::chrono::seconds{1705399200}}));
}

TEST(BtsSoapResponse, ReadsOtherCapturedStatusAnswers) {
  const auto archived = parse_get_status_response(sample("07-get_status-archived.response.xml"));
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_EQ(archived[0].bug_num, 1003);
  EXPECT_EQ(archived[0].package, "src:widget");
  EXPECT_EQ(archived[0].pending, "done");
  EXPECT_EQ(archived[0].date, OptionalDateTime(DateTime{std::chrono::seconds{1672567200}}));

  const auto minimal = parse_get_status_response(sample("10-get_status-minimal.response.xml"));
  ASSERT_EQ(minimal.size(), 1u);
  EXPECT_EQ(minimal[0].bug_num, 1004);

  const auto two =
      parse_get_status_response(sample("16-soaplite-get_status-two-args.response.xml"));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].bug_num, 1002);
  EXPECT_EQ(two[1].bug_num, 1004);

  EXPECT_THAT(parse_get_status_response(sample("05-get_status-nonexistent-only.response.xml")),
              IsEmpty());
}

TEST(BtsSoapResponse, CapturedFaultsGiveTheFirstLineOfTheFaultString) {
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"08-fault-bad-key.response.xml",
       "The following parameter was passed in the call to Debbugs::Bugs::get_bugs but was not "
       "listed in the validation options: submiter"},
      {"12-fault-unknown-method.response.xml",
       "Failed to locate method (get_bugz) in class (Debbugs::SOAP) at [PERL5LIB]/SOAP/Lite.pm "
       "line 2914."},
      {"13-fault-wrong-content-type.response.xml",
       "Content-Type must be 'text/xml,' 'multipart/*,' 'application/soap+xml,' 'or "
       "'application/dime' instead of 'application/json'"},
      {"14-fault-malformed-xml.response.xml", "Application failed during request deserialization:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string body = sample(c.file);
    const auto fault = find_fault(body);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->kind(), "SoapFault");
    EXPECT_EQ(std::string(fault->what()), c.message);
    try {
      parse_get_bugs_response(body);
      ADD_FAILURE() << "no fault raised";
    } catch (const SoapFault& raised) {
      EXPECT_EQ(std::string(raised.what()), c.message);
    }
  }
}

TEST(BtsSoapResponse, AnswersOfTheWrongShapeAreRefused) {
  const std::string start =
      R"(<?xml version="1.0"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)";
  struct Case {
    std::string name;
    std::string body;
    std::string message_part;
  };
  const Case cases[] = {
      {"html", "<html><body>502 Bad Gateway</body></html>", "not a SOAP envelope"},
      {"not xml", "Service Unavailable", "not XML"},
      {"empty", "", "not XML"},
      {"truncated", start + "<soap:Body><get_bugsResponse>", "not XML"},
      {"no body", start + "</soap:Envelope>", "not a SOAP envelope"},
      {"empty body", start + "<soap:Body/></soap:Envelope>", "not a SOAP envelope"},
      {"other method", sample("04-get_status-batch.response.xml"), "no get_bugsResponse"},
      {"no result",
       start + "<soap:Body><get_bugsResponse/></soap:Body></soap:Envelope>",
       "holds no result"},
      {"bad item",
       start + "<soap:Body><get_bugsResponse><a><item>12x</item></a></get_bugsResponse></"
               "soap:Body></soap:Envelope>",
       "not a bug number"},
      {"nil item",
       start +
           R"(<soap:Body><get_bugsResponse><a><item xsi:nil="true"/></a></get_bugsResponse></soap:Body></soap:Envelope>)",
       "not a bug number"},
      {"doctype",
       R"(<?xml version="1.0"?><!DOCTYPE soap:Envelope [<!ENTITY n "1001">]>)" + start.substr(21) +
           "<soap:Body><get_bugsResponse><a><item>&n;</item></a></get_bugsResponse></soap:Body></"
           "soap:Envelope>",
       "document type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      parse_get_bugs_response(c.body);
      ADD_FAILURE() << "accepted";
    } catch (const SoapDecodeError& error) {
      EXPECT_EQ(error.kind(), "SoapDecodeError");
      EXPECT_THAT(error.what(), HasSubstr(c.message_part));
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
    EXPECT_FALSE(find_fault(c.body).has_value());
  }
}

TEST(BtsSoapResponse, StatusRecordsWithOddFields) {
  const std::string body =
      R"(<?xml version="1.0"?><E:Envelope xmlns:E="http://schemas.xmlsoap.org/soap/envelope/" xmlns:i="http://www.w3.org/1999/XMLSchema-instance"><E:Body><x:get_statusResponse xmlns:x="urn:Debbugs/SOAP"><s-gensym77>)"
      R"(<item><key>7</key><value><bug_num> 7 </bug_num><subject/><date>not a date</date><log_modified i:null="1"/><package><a>b</a></package></value></item>)"
      R"(<item><key>8</key><value><subject>no number</subject><date>1704708000</date></value></item>)"
      R"(</s-gensym77></x:get_statusResponse></E:Body></E:Envelope>)";
  const auto records = parse_get_status_response(body);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].bug_num, 7);
  EXPECT_EQ(records[0].subject, "");
  EXPECT_EQ(records[0].date, std::nullopt);
  EXPECT_EQ(records[0].log_modified, std::nullopt);
  EXPECT_EQ(records[0].package, std::nullopt);
  EXPECT_EQ(records[0].severity, std::nullopt);
  EXPECT_EQ(records[1].bug_num, std::nullopt);
  EXPECT_EQ(records[1].date, make_datetime(2024, 1, 8, 10));

  EXPECT_THROW(
      parse_get_status_response(
          R"(<E:Envelope xmlns:E="e"><E:Body><get_statusResponse><m><item><key>7</key></item></m></get_statusResponse></E:Body></E:Envelope>)"),
      SoapDecodeError);
}

} // namespace
} // namespace plovrin::sources::debian_bts
