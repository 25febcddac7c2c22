#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "sim/sim_settings.h"

namespace isp84 {

struct SimCommandLine {
  using Action = CommandLine::Action;
  Action action = Action::Run;
  SimSettings settings;
  std::vector<std::string> programmerArguments;  // the programmer's own command line
  std::string error;                             // Error: what was wrong
};

// Options come first; the first argument that is not an option, or
// everything after "--", is the programmer's command line.
SimCommandLine ParseSimCommandLine(std::span<const std::string> arguments);
// The help of program's simulator twin, program-sim, whose own command line
// follows the options as programArguments.
std::string SimUsage(std::string_view program, std::string_view programArguments);

}  // namespace isp84
