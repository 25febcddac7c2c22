#include "run/read_command_line.h"

namespace isp84 {
namespace {

constexpr Option<Overwrite> ReadOptions[] = {
    {{"--force", "", "replace FILE when it exists"},
     [](std::string_view, Overwrite& overwrite, std::string&) {
       overwrite = Overwrite::Allow;
       return true;
     }},
};

}  // namespace

ReadCommandLine ParseReadCommandLine(std::span<const std::string> arguments) {
  Overwrite overwrite = Overwrite::Refuse;
  const CommandLine line = ParseCommandLine(ReadOptions, Operands::OneFile, arguments, overwrite);
  // A command line that asks for no read carries no file.
  if (line.action != CommandLine::Action::Run) {
    return {line.action, "", Overwrite::Refuse, line.error};
  }
  return {line.action, line.operands.front(), overwrite, ""};
}

std::string ReadUsage() {
  return HelpText("isp84-read [--force] FILE",
                  "Reads the PIC16C84 in the programmer into FILE, an Intel HEX chip image.",
                  OptionTexts<Overwrite>(ReadOptions));
}

}  // namespace isp84
