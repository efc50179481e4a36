#include <sources/launchpad/kept_members.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace plovrin::sources::launchpad {

namespace {

// Every attribute the readers of this source name, in code-point order; a
// reader that asks for another must add it here.
constexpr std::array<std::string_view, 34> READ_ATTRIBUTES{
    "bug",
    "bug_target_name",
    "commit_message",
    "creator",
    "date_created",
    "date_fix_committed",
    "date_fix_released",
    "date_last_message",
    "date_last_modified",
    "date_last_scanned",
    "date_last_updated",
    "date_merged",
    "date_review_requested",
    "date_reviewed",
    "default_branch",
    "display_name",
    "distro_series",
    "id",
    "importance",
    "messages_collection",
    "name",
    "owner",
    "package_signer",
    "ppas_collection",
    "queue_status",
    "reference",
    "self_link",
    "source_package_name",
    "source_package_version",
    "sponsor",
    "status",
    "target",
    "title",
    "web_link",
};

static_assert(std::ranges::is_sorted(READ_ATTRIBUTES));

bool is_read(std::string_view member) {
  constexpr std::string_view link = "_link";
  return std::ranges::binary_search(READ_ATTRIBUTES, member) ||
         (member.ends_with(link) &&
          std::ranges::binary_search(READ_ATTRIBUTES,
                                     member.substr(0, member.size() - link.size())));
}

} // namespace

nlohmann::json kept_members(nlohmann::json object) {
  if (!object.is_object()) {
    return object;
  }
  for (auto member = object.begin(); member != object.end();) {
    member = is_read(member.key()) ? std::next(member) : object.erase(member);
  }
  return object;
}

} // namespace plovrin::sources::launchpad
