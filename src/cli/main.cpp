#include <cli/run.hpp>

int main(int argc, char** argv) {
  return plovrin::cli::run(argc, argv, plovrin::cli::process_context());
}
