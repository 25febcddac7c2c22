#include "run/read_command_line.h"

#include <utility>

namespace isp84 {
namespace {

using Action = ReadCommandLine::Action;

// A command line that asks for no read.
ReadCommandLine Only(Action action, std::string error = {}) {
  ReadCommandLine line;
  line.action = action;
  line.error = std::move(error);
  return line;
}

}  // namespace

ReadCommandLine ParseReadCommandLine(std::span<const std::string> arguments) {
  ReadCommandLine line;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
      if (argument == "-h" || argument == "--help") return Only(Action::Help);
      if (argument == "--version") return Only(Action::Version);
      if (argument != "--force") return Only(Action::Error, "unknown option " + argument);
      line.overwrite = Overwrite::Allow;
    } else if (argument.empty()) {
      return Only(Action::Error, "FILE is an empty name");
    } else if (!line.file.empty()) {
      return Only(Action::Error, "one FILE only, got '" + line.file + "' and '" + argument + "'");
    } else {
      line.file = argument;
    }
  }
  return line.file.empty() ? Only(Action::Error, "no FILE given") : line;
}

std::string ReadUsage() {
  return "Usage: isp84-read [--force] FILE\n"
         "Reads the PIC16C84 in the programmer into FILE, an Intel HEX chip image.\n"
         "\n"
         "  --force      replace FILE when it exists\n"
         "  -h, --help   show this help\n"
         "  --version    show the version\n";
}

}  // namespace isp84
