#pragma once

#include <support/commonmark.hpp>

#include <string>
#include <vector>

namespace plovrin::testing {

// A model of what GitHub and GitLab find in the text of a rendered comment,
// outside links and code (where neither looks): references to issues, pull
// and merge requests, epics, snippets, milestones, labels and commits
// ("#12", "o/r#12", "GH-5", "!3", "&4", "$5", "%v1", "~bug", "[vulnerability:1]",
// "0123abc"), mentions ("@alice", which also covers e-mail addresses and
// "user@sha") and addresses their autolinkers make links of ("https://…",
// any "scheme://", "www."). Each pattern is at least as broad as the
// sites' own, so finding nothing means neither site finds anything. Gives
// each find as "pattern: text".
std::vector<std::string> site_references(const MarkdownHtml& html);

} // namespace plovrin::testing
