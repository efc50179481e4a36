#include <model/entry_filter.hpp>

#include <gtest/gtest.h>

namespace plovrin {
namespace {

ActivityEntry of(std::optional<std::string> repository) {
  ActivityEntry entry{{"x"}};
  entry.data.repository = std::move(repository);
  return entry;
}

std::vector<std::string> kept(const EntryFilter& filter) {
  std::vector<Section> sections{
      Section{"One", {of("debian/dpkg"), of("alice/dotfiles"), of(std::nullopt)}},
      Section{"Two", {of("debian/apt"), of("Debian-Team/misc")}},
  };
  filter_sections(sections, filter);
  std::vector<std::string> names;
  for (const Section& section : sections) {
    for (const ActivityEntry& entry : section.entries) {
      names.push_back(section.title + ":" + entry.data.repository.value_or("-"));
    }
  }
  return names;
}

TEST(EntryFilter, KeepsIncludedLessExcludedInEverySection) {
  const struct {
    EntryFilter filter;
    std::vector<std::string> kept;
  } cases[] = {
      {{},
       {"One:debian/dpkg",
        "One:alice/dotfiles",
        "One:-",
        "Two:debian/apt",
        "Two:Debian-Team/misc"}},
      {{.include = {"debian/*"}}, {"One:debian/dpkg", "Two:debian/apt"}},
      {{.include = {"debian*/*"}, .exclude = {"*/apt"}},
       {"One:debian/dpkg", "Two:Debian-Team/misc"}},
      {{.exclude = {"alice/*", "debian-team/*"}}, {"One:debian/dpkg", "One:-", "Two:debian/apt"}},
      {{.include = {"nothing/*"}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kept(c.filter), c.kept);
  }
}

} // namespace
} // namespace plovrin
