#include <iostream>
#include <string_view>

namespace {

void PrintHelp(std::ostream& out) {
  out << "pelmora-cli - Pelmora on the command line\n\n"
         "Usage: pelmora-cli [--data-dir DIR] [--quiet] COMMAND [ARGS...]\n\n"
         "Commands:\n"
         "  help      show this help\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]) == "help" || std::string_view(argv[1]) == "--help") {
    PrintHelp(std::cout);
    return argc < 2 ? 2 : 0;
  }
  std::cerr << "pelmora-cli: unknown command \"" << argv[1] << "\"\n";
  PrintHelp(std::cerr);
  return 2;
}
