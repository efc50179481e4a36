#include <cli/account_run.hpp>
#include <cli/make_source.hpp>
#include <cli/option_table.hpp>
#include <util/terminal_text.hpp>

namespace plovrin::cli {

AccountOutcome run_account(const Account& account, const Window& window) {
  std::unique_ptr<sources::ActivitySource> source;
  try {
    source = make_source(account);
  } catch (const std::exception& failure) {
    return AccountOutcome{{}, "error: " + std::string(failure.what()), 1};
  }
  try {
    return AccountOutcome{
        source->collect(account.user, window.since, window.until), std::nullopt, 0};
  } catch (const sources::LookupFailure& failure) {
    return AccountOutcome{{}, util::message_line("error: " + std::string(failure.what())), 2};
  } catch (const sources::SignInFailure& failure) {
    // Already says what to do; not a failure to fetch.
    return AccountOutcome{{}, util::message_line("error: " + std::string(failure.what())), 1};
  } catch (const std::exception& failure) {
    return AccountOutcome{
        {},
        util::message_line("error: failed to fetch activity: " + std::string(failure.what())),
        1};
  }
}

ActivityReport header_report(const Account& account, const Window& window) {
  ActivityReport report;
  report.source = source_name_of(account.service);
  report.username = account.user;
  report.since = window.since;
  report.until = window.until;
  return report;
}

} // namespace plovrin::cli
