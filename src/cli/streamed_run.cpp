#include <cli/streamed_run.hpp>
#include <cli/write_report.hpp>

#include <ostream>

namespace plovrin::cli {

StreamedRun::StreamedRun(std::ostream& out,
                         report::OutputFormat format,
                         const Window& window,
                         std::size_t accounts,
                         Around around)
    : out_(out), lines_([this](std::string_view line) { out_ << line << '\n'; }),
      around_(std::move(around)), waiting_(accounts) {
  write([&] { writer_ = format.start(lines_, window); });
}

void StreamedRun::write(const std::function<void()>& piece) {
  if (stopped_) {
    return;
  }
  around_([&] {
    failure_ = write_out(out_, [&piece](std::ostream& /*out*/) { piece(); });
    // A reader that went away leaves the stream failed without a reason.
    stopped_ = failure_.has_value() || !out_;
  });
}

void StreamedRun::finished(std::size_t index, report::AccountReport account) {
  const std::lock_guard lock(mutex_);
  waiting_.at(index) = std::move(account);
  for (; next_ < waiting_.size() && waiting_[next_]; ++next_) {
    report::AccountReport ready = std::move(*waiting_[next_]);
    waiting_[next_].reset();
    write([&] { writer_->account(std::move(ready)); });
  }
}

std::optional<std::string> StreamedRun::close() {
  const std::lock_guard lock(mutex_);
  write([&] {
    writer_->finish();
    lines_ << '\n';
  });
  return failure_;
}

} // namespace plovrin::cli
