#pragma once

#include <cli/line_stream.hpp>
#include <model/window.hpp>
#include <report/account_report.hpp>
#include <report/output_format.hpp>

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::cli {

// Prints a run's reports in account order as they are finished, in whatever
// order that is: each account's report is written, and let go, as soon as it
// and every account before it are done, so no more of them is held than
// must wait for an earlier one. Whole lines are written, a last line
// without its break held back until the break comes, and every write goes
// through `around`, which may clear and redraw what else is on the screen
// below the cursor. A write that fails ends the output; a reader that went
// away ends it without failing.
class StreamedRun {
public:
  using Around = std::function<void(const std::function<void()>& write)>;

  StreamedRun(
      std::ostream& out,
      report::OutputFormat format,
      const Window& window,
      std::size_t accounts,
      Around around = [](const std::function<void()>& write) { write(); });

  // Account `index` is finished; safe to call from the accounts' threads.
  void finished(std::size_t index, report::AccountReport account);

  // Ends the run's output with a line break once every account is finished;
  // gives the reason a write failed, if one did.
  std::optional<std::string> close();

private:
  void write(const std::function<void()>& piece);

  std::ostream& out_;
  LineStream lines_;
  Around around_;
  std::mutex mutex_;
  std::vector<std::optional<report::AccountReport>> waiting_;
  std::size_t next_ = 0;
  bool stopped_ = false;
  std::optional<std::string> failure_;
  std::unique_ptr<report::RunWriter> writer_;
};

} // namespace plovrin::cli
