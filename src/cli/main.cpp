#include <cli/run.hpp>
#include <cli/signal_stop.hpp>
#include <cli/standard_streams.hpp>

int main(int argc, char** argv) {
  plovrin::cli::fill_closed_standard_streams();
  // Before any other thread starts, so that every thread leaves the signals to it.
  plovrin::cli::SignalStop stop;
  plovrin::cli::RunContext context = plovrin::cli::process_context();
  context.show_progress = [&stop](plovrin::cli::Progress* progress) { stop.show(progress); };
  return plovrin::cli::run(argc, argv, context);
}
