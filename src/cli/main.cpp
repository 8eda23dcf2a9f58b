// pelmora-cli: the command line's entry point.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/ProgramFolders.h"
#include "cli/Command.h"

int main(int argc, char** argv) {
  // argv[0], the program name, is dropped; RunCli gets only the arguments, both output streams and
  // the options filled in below.
  const std::vector<std::string> args(argv + 1, argv + argc);
  pelmora::cli::CliOptions options;
  options.programFolder = pelmora::ExecutableFolder();
  options.stderrIsTerminal = isatty(STDERR_FILENO) != 0;
  return pelmora::cli::RunCli(args, std::cout, std::cerr, std::move(options));
}
