#pragma once

#include <sources/source.hpp>
#include <util/terminal_text.hpp>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::sources {

// The short name of a failure's kind: Failure::kind() for the program's own
// failures, a fixed name for the standard and JSON library ones.
std::string kind_of(const std::exception& failure);

// "{kind}: {message}", the description used unless a source has its own.
std::string describe_failure(const std::exception& failure);

// Runs the queries of one collection; a failed query becomes the warning
// "{label}: {description}" and yields nothing, so the next query still runs;
// an AccountFailure goes on to end the whole collection.
// Labels and descriptions quote what services sent, so every warning is kept
// as one terminal-safe line of bounded length.
class Guard {
public:
  using Describe = std::function<std::string(const std::exception&)>;

  explicit Guard(Describe describe = describe_failure) : describe_(std::move(describe)) {}

  template <class Query>
  auto safe(std::string_view label, Query&& query) -> std::optional<decltype(query())> {
    try {
      return query();
    } catch (const AccountFailure&) {
      throw;
    } catch (const std::exception& failure) {
      add_warning(std::string(label) + ": " + describe_(failure));
      return std::nullopt;
    }
  }

  void add_warning_first(std::string_view warning) {
    warnings_.insert(warnings_.begin(), util::message_line(warning));
  }
  void add_warning(std::string_view warning) { warnings_.push_back(util::message_line(warning)); }

  const std::vector<std::string>& warnings() const { return warnings_; }

private:
  Describe describe_;
  std::vector<std::string> warnings_;
};

} // namespace plovrin::sources
