#pragma once

#include <span>
#include <string>

#include "cli/command_line.h"
#include "run/request.h"

namespace isp84 {

// The programmer's command line: [-p PART] [FILE]. Options may stand on
// either side of FILE; a second file name is ignored.
struct ProgrammerCommandLine {
  using Action = CommandLine::Action;
  Action action = Action::Run;
  Request request;
  std::string error;  // Error: what was wrong
};

ProgrammerCommandLine ParseProgrammerCommandLine(std::span<const std::string> arguments);
std::string ProgrammerUsage();

}  // namespace isp84
