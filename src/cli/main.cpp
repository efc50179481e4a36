#include <cli/run.hpp>
#include <cli/standard_streams.hpp>

int main(int argc, char** argv) {
  plovrin::cli::fill_closed_standard_streams();
  return plovrin::cli::run(argc, argv, plovrin::cli::process_context());
}
