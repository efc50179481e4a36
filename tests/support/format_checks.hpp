#pragma once

#include <support/run_binary.hpp>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace plovrin::testing {

// The kinds an entry may have, as docs/json.md lists them.
const std::set<std::string>& documented_kinds();

// Checks that `json_out`, the output of a run with --format json, is one
// document of the documented shape (keys, their types, no null, known
// kinds) over [since, until), and that its one report says what `text_out`,
// the same run as text, shows: the header, each section with its count,
// each entry's text, each warning and the note. Gives the document.
nlohmann::json expect_json_of_text(const std::string& json_out,
                                   const std::string& text_out,
                                   const std::string& since,
                                   const std::string& until);

// Reads the output of a run with --format markdown with cmark and checks the
// HTML against the JSON of the same run: per report a "##" heading, per
// section a "###" heading with its count ("_none_" when empty), one list
// item per entry starting with its title, the title linked to the entry's
// address when that is a web address and to nothing else, the warnings
// listed under their own heading.
void expect_markdown_of_json(const std::string& markdown_out, const nlohmann::json& document);

// Calls `run` with no more arguments, with "--format json" and with
// "--format markdown", checks that the format changes neither the exit
// status nor standard error, and checks the JSON against the text and the
// Markdown against the JSON as above. Gives the JSON document.
nlohmann::json
expect_formats_of(const std::function<RunResult(const std::vector<std::string>&)>& run,
                  const std::string& since,
                  const std::string& until);

// The kinds of the entries of each section of the document's first report.
std::map<std::string, std::set<std::string>> section_kinds(const nlohmann::json& document);

} // namespace plovrin::testing
