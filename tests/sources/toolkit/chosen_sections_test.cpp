#include <sources/toolkit/chosen_sections.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace plovrin::sources {
namespace {

const std::vector<SectionInfo> DECLARED{{"first", "First", "One."},
                                        {"second", "Second", "Two."},
                                        {"third", "Third", "Three."},
                                        {"fourth", "Fourth", "Four, when asked for.", false}};

std::vector<std::string> titles_and_sizes(std::vector<Section> sections) {
  std::vector<std::string> shown;
  for (const Section& section : sections) {
    shown.push_back(section.title + " " + std::to_string(section.entries.size()));
  }
  return shown;
}

TEST(ChosenSections, KeepsTheDeclaredOrderAndTitlesOfTheChosenOnes) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> shown;
  } cases[] = {
      {{}, {"First 1", "Second 0", "Third 2"}},
      {{"all"}, {"First 1", "Second 0", "Third 2", "Fourth 0"}},
      {{"third", "first"}, {"First 1", "Third 2"}},
      {{"fourth", "first"}, {"First 1", "Fourth 0"}},
      {{"second", "elsewhere"}, {"Second 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.names));
    const SectionChoice choice(c.names);
    ChosenSections chosen(DECLARED, choice);
    chosen.fill("third", {ActivityEntry{{"a"}}, ActivityEntry{{"b"}}});
    chosen.fill("first", {ActivityEntry{{"c"}}});
    EXPECT_EQ(titles_and_sizes(chosen.take()), c.shown);
  }
}

TEST(ChosenSections, NameTheServiceDoesNotDeclareIsAMistakeOfTheSource) {
  const SectionChoice every;
  ChosenSections chosen(DECLARED, every);
  EXPECT_THROW((void)chosen.wants("fifth"), std::logic_error);
  EXPECT_THROW(chosen.fill("fifth", {}), std::logic_error);
}

} // namespace
} // namespace plovrin::sources
