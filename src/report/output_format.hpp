#pragma once

#include <model/window.hpp>
#include <report/account_report.hpp>

#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plovrin::report {

// Writes one run's reports to a stream one account after another, so that
// each is printed as soon as it and those before it are finished, and none
// has to be held as text. Nothing follows the last account's report but
// what the format closes the run with: no trailing line break.
class RunWriter {
public:
  RunWriter() = default;
  virtual ~RunWriter() = default;
  RunWriter(const RunWriter&) = delete;
  RunWriter& operator=(const RunWriter&) = delete;
  RunWriter(RunWriter&&) = delete;
  RunWriter& operator=(RunWriter&&) = delete;

  // The report of the next account in the run's order.
  virtual void account(AccountReport account) = 0;
  // What follows the last account; called once, after every account.
  virtual void finish() = 0;
};

// One way of writing out a run's reports. Each writer keeps to a file of its
// own; the formats are the rows of one table, which the command line, its
// completion and the config file all read.
struct OutputFormat {
  // What the command line and the config file call it.
  std::string_view name;
  // The name as the help of --format lists it, with a word on what it gives
  // where the name alone does not say.
  std::string_view help;
  // Writes what comes before the first account's report of a run over
  // `window` to `out`, and gives what writes the rest there.
  std::unique_ptr<RunWriter> (*start)(std::ostream& out, const Window& window);

  // The format of a run that asks for none.
  static const OutputFormat text;
};

// Every format, in help order.
std::span<const OutputFormat> output_formats();

// "text", "markdown", "json": the names the command line and the config file
// take, in help order.
const std::vector<std::string>& format_names();

// The format named `name`; nothing for an unknown name.
std::optional<OutputFormat> read_format(std::string_view name);

} // namespace plovrin::report
