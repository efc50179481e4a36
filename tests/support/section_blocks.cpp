#include <support/section_blocks.hpp>

#include <algorithm>
#include <regex>

namespace plovrin::testing {

std::string only_sections(const std::string& report, const std::vector<std::string>& titles) {
  // A section's block opens with "Title (count)".
  static const std::regex heading(R"((.+) \(\d+\))");
  std::string kept;
  std::size_t start = 0;
  while (start < report.size()) {
    const std::size_t gap = report.find("\n\n", start);
    const std::size_t end = gap == std::string::npos ? report.size() : gap + 2;
    const std::string block = report.substr(start, end - start);
    const std::string first_line = block.substr(0, block.find('\n'));
    std::smatch match;
    if (!std::regex_match(first_line, match, heading) ||
        std::find(titles.begin(), titles.end(), match[1].str()) != titles.end()) {
      kept += block;
    }
    start = end;
  }
  // Leaving out the last block leaves the blank line before it at the end.
  if (kept.size() >= 2 && kept.compare(kept.size() - 2, 2, "\n\n") == 0 &&
      report.compare(report.size() - 2, 2, "\n\n") != 0) {
    kept.pop_back();
  }
  return kept;
}

} // namespace plovrin::testing
