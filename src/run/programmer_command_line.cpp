#include "run/programmer_command_line.h"

#include "cli/part_option.h"

namespace isp84 {
namespace {

constexpr Option<Request> ProgrammerOptions[] = {
    {{"-p, --part", "PART",
      "the part in the socket: 16c84, 16f84a, 16f84 or 16f83\n"
      "(default: a PIC16F84A by its device ID, else a PIC16C84)"},
     TakePart<&Request::part>},
};

}  // namespace

ProgrammerCommandLine ParseProgrammerCommandLine(std::span<const std::string> arguments) {
  Request request;
  const CommandLine line = ParseCommandLine(ProgrammerOptions, Operands::Files, arguments, request);
  if (line.action != CommandLine::Action::Run) return {line.action, {}, line.error};
  // Only the first file name counts; any more are ignored.
  if (!line.operands.empty()) request.file = line.operands.front();
  return {line.action, request, ""};
}

std::string ProgrammerUsage() {
  return HelpText("isp84 [-p PART] [FILE]",
                  "Programs the chip in the programmer with the Intel HEX file FILE;\n"
                  "without FILE, gives the chip a reset cycle.",
                  OptionTexts<Request>(ProgrammerOptions));
}

}  // namespace isp84
