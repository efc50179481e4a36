#include <net/errors.hpp>
#include <sources/debian_bts/client.hpp>
#include <sources/debian_bts/soap_errors.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mock.hpp"

namespace plovrin::sources::debian_bts {
namespace {

using ::testing::ElementsAre;
using testing::Reply;
using testing::bts::BtsMock;
using testing::bts::fault_body;
using testing::bts::MockBug;
using testing::bts::soap_reply;

TEST(BtsSoapClient, PostsEnvelopesToTheEndpointOverOneConnection) {
  BtsMock mock;
  mock.submitted = {1001, 1003};
  mock.owned = {1002};
  mock.bugs = {MockBug(1002), MockBug(1001)};

  SoapClient client(mock.soap_url());
  EXPECT_THAT(client.get_bugs("submitter", "alice@example.org"), ElementsAre(1001, 1003));
  EXPECT_THAT(client.get_bugs("owner", "alice@example.org"), ElementsAre(1002));
  const auto records = client.get_status({1001, 1002, 1003});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].bug_num, 1002);
  EXPECT_EQ(records[1].bug_num, 1001);

  const auto requests = mock.server().requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/cgi-bin/soap.cgi");
    EXPECT_EQ(request.header("SOAPAction"), "\"Debbugs/SOAP\"");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(request.header("User-Agent"), "plovrin/0.2.0");
  }
  EXPECT_EQ(mock.server().connection_count(), 1u);
}

TEST(BtsSoapClient, FailedCallsRaiseOneLineFailures) {
  struct Case {
    std::string name;
    Reply reply;
    std::string kind;
    std::string message;
  };
  const std::string html = "<html><body><h1>502 Bad Gateway</h1></body></html>";
  Reply redirect = soap_reply(302, "", "text/html");
  redirect.headers.emplace_back("Location", "http://127.0.0.1:1/elsewhere");
  const Case cases[] = {
      {"fault",
       soap_reply(500, fault_body("soap:Server", "index missing\n at Bugs.pm line 3.\n\tmore")),
       "SoapFault",
       "index missing"},
      {"fault with status 200",
       soap_reply(200, fault_body("soap:Server", "odd but a fault")),
       "SoapFault",
       "odd but a fault"},
      {"not xml", soap_reply(200, "Service Unavailable", "text/plain"), "SoapDecodeError", ""},
      {"gateway page", soap_reply(502, html, "text/html"), "", ""},
      {"redirect", redirect, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BtsMock mock;
    mock.replies["owner"] = c.reply;
    SoapClient client(mock.soap_url());
    try {
      client.get_bugs("owner", "alice@example.org");
      ADD_FAILURE() << "no failure";
    } catch (const net::HttpStatusError& error) {
      EXPECT_EQ(c.kind, "") << "status failure instead of " << c.kind;
      EXPECT_EQ(error.status(), c.reply.status);
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind);
      if (!c.message.empty()) {
        EXPECT_EQ(std::string(failure.what()), c.message);
      }
    }
    EXPECT_EQ(mock.server().requests().size(), 1u);
  }
}

} // namespace
} // namespace plovrin::sources::debian_bts
