#pragma once

#include <optional>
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

// The simulator's options and the programmer's (programmerOptions) in any
// order, as the two share no name: every argument that is not the
// simulator's, and everything after "--", is the programmer's own command
// line.
SimCommandLine ParseSimCommandLine(std::span<const std::string> arguments,
                                   std::span<const OptionText> programmerOptions);
// The help of the simulator's own options.
std::string SimUsage();
// The number of the signal that asks isp84 to stop, by its name without
// "SIG": INT, TERM or HUP. Empty for any other name.
std::optional<int> StopSignalNamed(std::string_view name);

}  // namespace isp84
