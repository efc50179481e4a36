#include <cli/account_run.hpp>
#include <util/terminal_text.hpp>
#include <util/text.hpp>

namespace plovrin::cli {

namespace {

// The account's report: its service, user and window, and what was found.
// The user, as given, is cleaned for the header as the service's texts are.
ActivityReport report_of(const sources::Account& account, const Window& window, Findings found) {
  filter_sections(found.sections, account.filter);
  return ActivityReport{account.service->source_name(),
                        util::message_line(util::joined(account.users, ", ")),
                        window.since,
                        window.until,
                        window.zone,
                        std::move(found.sections),
                        std::move(found.warnings),
                        std::move(found.note)};
}

AccountOutcome
failed(const sources::Account& account, const Window& window, std::string error, int exit_status) {
  return AccountOutcome{report_of(account, window, {}), std::move(error), exit_status};
}

AccountOutcome
collected(sources::ActivitySource& source, const sources::Account& account, const Window& window) {
  try {
    return AccountOutcome{
        report_of(account, window, source.collect(account.users, window, account.sections)),
        std::nullopt,
        0};
  } catch (const sources::AccountFailure& failure) {
    // Already says what is wrong; not a failure to fetch.
    return failed(account,
                  window,
                  util::message_line("error: " + std::string(failure.what())),
                  failure.exit_status());
  } catch (const std::exception& failure) {
    return failed(
        account,
        window,
        util::message_line("error: failed to fetch activity: " + std::string(failure.what())),
        1);
  }
}

} // namespace

AccountOutcome run_account(const sources::Account& account,
                           const Window& window,
                           const net::SteadyClock& clock,
                           std::ostream& prompt) {
  std::unique_ptr<sources::ActivitySource> source;
  try {
    source = account.service->make_source(account.settings, prompt);
  } catch (const std::exception& failure) {
    return failed(account, window, util::message_line("error: " + std::string(failure.what())), 1);
  }
  // Counted from here: making the source may wait for a person to approve a
  // sign-in, which has a bound of its own.
  const net::Deadline deadline(account.timeout.value_or(sources::DEFAULT_TIMEOUT), clock);
  const net::ScopedDeadline bounded(deadline);
  const net::ScopedRequestLimit limited(
      static_cast<std::size_t>(account.max_requests.value_or(sources::DEFAULT_MAX_REQUESTS)));
  AccountOutcome outcome = collected(*source, account, window);
  if (deadline.passed()) {
    return failed(account,
                  window,
                  "error: timed out after " + std::to_string(deadline.budget().count()) + " s",
                  1);
  }
  return outcome;
}

} // namespace plovrin::cli
