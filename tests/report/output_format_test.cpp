#include <report/output_format.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plovrin::report {
namespace {

TEST(OutputFormat, EachNameReadsBackItsRowInHelpOrder) {
  std::vector<std::string> names;
  for (const OutputFormat& format : output_formats()) {
    names.emplace_back(format.name);
    const std::optional<OutputFormat> read = read_format(format.name);
    ASSERT_TRUE(read) << format.name;
    EXPECT_EQ(read->name, format.name);
    EXPECT_EQ(read->start, format.start) << format.name;
  }
  EXPECT_EQ(names, format_names());
  EXPECT_EQ(OutputFormat::text.name, "text");
}

TEST(OutputFormat, OnlyExactNamesAreKnown) {
  for (const char* name : {"", "JSON", "Text", "md", "json ", "html"}) {
    EXPECT_FALSE(read_format(name)) << name;
  }
}

} // namespace
} // namespace plovrin::report
