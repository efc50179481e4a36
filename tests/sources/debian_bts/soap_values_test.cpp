/*
 * Table-driven checks of the SOAP value helpers, where each test pairs input texts with the value
 * expected back and SCOPED_TRACE names the input that failed. They pin down how epoch seconds and
 * bug numbers are parsed, how base64 is decoded and how invalid UTF-8 is repaired. They also fix
 * how scalar_text reads an XML element's value whatever its xsi:type says, throwing
 * SoapDecodeError when a base64-typed value will not decode.
 */
#include <sources/debian_bts/soap_errors.hpp>
#include <sources/debian_bts/soap_values.hpp>

#include <gtest/gtest.h>

#include <string>

namespace plovrin::sources::debian_bts {
namespace {

TEST(BtsSoapValues, ParsesEpochSeconds) {
  struct Case {
    std::string text;
    OptionalDateTime expected;
  };
  // Surrounding whitespace is accepted, but a sign, a fraction, an inner space or a date form is
  // not. The last accepted second is 253402300799, which the table pairs with 9999-12-31 23:59:59,
  // and one more is rejected, as is a value too long to parse at all.
  const Case cases[] = {
      {"1704708000", make_datetime(2024, 1, 8, 10)},
      {" 1704708000\n", make_datetime(2024, 1, 8, 10)},
      {"0", make_datetime(1970, 1, 1)},
      {"-86400", make_datetime(1969, 12, 31)},
      {"4102444800", make_datetime(2100, 1, 1)},
      {"253402300799", make_datetime(9999, 12, 31, 23, 59, 59)},
      {"253402300800", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"2024-01-08", std::nullopt},
      {"1704708000.5", std::nullopt},
      {"+1704708000", std::nullopt},
      {"17047 08000", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_epoch(c.text), c.expected);
  }
}

TEST(BtsSoapValues, ParsesBugNumbers) {
  struct Case {
    std::string text;
    std::optional<BugNumber> expected;
  };
  // 3000000000 is accepted, so BugNumber holds values above the 32-bit signed limit; signed forms,
  // trailing letters, decimals and overflowing digits all yield nullopt.
  const Case cases[] = {
      {"1001", 1001},
      {" 42 ", 42},
      {"3000000000", 3000000000},
      {"", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"12a", std::nullopt},
      {"1.0", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_bug_number(c.text), c.expected);
  }
}

TEST(BtsSoapValues, DecodesBase64) {
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  };
  // Padding may be omitted and an embedded newline is skipped. A single leftover character,
  // padding followed by more data, a stray symbol or excess padding make the input undecodable,
  // while empty input decodes to an empty string.
  const Case cases[] = {
      {"Wm/DqyDDnG5pY29kZSA8em9lQGV4YW1wbGUuY29tPg==", "Zoë Ünicode <zoe@example.com>"},
      {"aGk=", "hi"},
      {"aGk", "hi"},
      {"aGVs\nbG8=", "hello"},
      {"", ""},
      {"a", std::nullopt},
      {"aGk=aGk=", std::nullopt},
      {"aG!k", std::nullopt},
      {"aGk===", std::nullopt},
      {"aGVsbG8", "hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decode_base64(c.text), c.expected);
  }
}

TEST(BtsSoapValues, ReplacesInvalidUtf8) {
  EXPECT_EQ(to_valid_utf8("caf\xc3\xa9"), "café");
  // Byte 0xff never occurs in UTF-8, so it is replaced by U+FFFD, written here as its three bytes,
  // and the bytes on either side are kept.
  EXPECT_EQ(to_valid_utf8("a\xff"
                          "b"),
            "a\xef\xbf\xbd"
            "b");
}

TEST(BtsSoapValues, ReadsScalarsWhateverTheirType) {
  pugi::xml_document doc;
  // d is nil and e null, so neither has a value, and f holds a child element rather than text. g
  // mixes an entity with CDATA, which are joined into one text. h is typed base64 but does not
  // decode, so it throws, and i uses the SOAP-ENC base64 type name rather than the xsd one.
  ASSERT_TRUE(doc.load_string(
      R"(<v xmlns:xsi="x" xmlns:xsd="y">)"
      R"(<a xsi:type="xsd:int">12345</a>)"
      R"(<b xsi:type="xsd:base64Binary">aGVsbG86IGdhcmJsZXMg4oCcc21hcnQgcXVvdGVz4oCdIGluIG91dHB1dA==</b>)"
      R"(<c xsi:type="xsd:string" />)"
      R"(<d xsi:nil="true" />)"
      R"(<e xsi:null="1" />)"
      R"(<f><item>1</item></f>)"
      R"(<g>x &amp; <![CDATA[<y>]]></g>)"
      R"(<h xsi:type="xsd:base64Binary">not base64!</h>)"
      R"(<i xsi:type="SOAP-ENC:base64">aGk=</i>)"
      R"(</v>)"));
  const auto v = doc.child("v");
  EXPECT_EQ(scalar_text(v.child("a")), "12345");
  EXPECT_EQ(scalar_text(v.child("b")), "hello: garbles “smart quotes” in output");
  EXPECT_EQ(scalar_text(v.child("c")), "");
  EXPECT_EQ(scalar_text(v.child("d")), std::nullopt);
  EXPECT_EQ(scalar_text(v.child("e")), std::nullopt);
  EXPECT_EQ(scalar_text(v.child("f")), std::nullopt);
  EXPECT_EQ(scalar_text(v.child("g")), "x & <y>");
  EXPECT_THROW(scalar_text(v.child("h")), SoapDecodeError);
  EXPECT_EQ(scalar_text(v.child("i")), "hi");
}

} // namespace
} // namespace plovrin::sources::debian_bts
