#include <cli/period_name.hpp>
#include <model/named_period.hpp>
#include <model/period.hpp>

namespace plovrin::cli {

std::optional<Window> named_period_window(const std::string& name,
                                          std::chrono::system_clock::time_point now) {
  try {
    return period_window(read_named_period(name), now);
  } catch (const PeriodError&) {
    return std::nullopt;
  }
}

} // namespace plovrin::cli
