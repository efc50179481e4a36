#include <sources/debian_bts/soap_envelope.hpp>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>

#include "mock.hpp"

namespace plovrin::sources::debian_bts {
namespace {

using testing::bts::sample;

// The captured requests differ from ours only by line breaks between tags.
std::string without_line_breaks(std::string text) {
  std::erase(text, '\n');
  return text;
}

TEST(BtsSoapEnvelope, MatchesTheMinimalRequestsTheServerAccepted) {
  EXPECT_EQ(get_bugs_envelope("owner", "bob@example.net"),
            without_line_breaks(sample("09-get_bugs-owner-minimal.request.xml")));
  EXPECT_EQ(get_status_envelope({1004, 424242}),
            without_line_breaks(sample("10-get_status-minimal.request.xml")));
}

TEST(BtsSoapEnvelope, EscapesTheAddress) {
  const std::string address = "a&b<c>\"d'@example.org";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(get_bugs_envelope("submitter", address).c_str()));
  const auto call = doc.document_element().child("soap:Body").child("get_bugs");
  EXPECT_STREQ(call.child("arg0").text().get(), "submitter");
  EXPECT_EQ(std::string(call.child("arg1").text().get()), address);
}

TEST(BtsSoapEnvelope, ArrayTypeCountsTheItems) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(get_status_envelope({3, 1, 2}).c_str()));
  const auto array = doc.document_element().child("soap:Body").child("get_status").child("arg0");
  EXPECT_STREQ(array.attribute("soapenc:arrayType").value(), "xsd:int[3]");
  std::string items;
  for (const auto item : array.children("item")) {
    items += std::string(item.text().get()) + " ";
  }
  EXPECT_EQ(items, "3 1 2 ");
}

} // namespace
} // namespace plovrin::sources::debian_bts
