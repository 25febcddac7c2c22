#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/port.h"

namespace isp84 {

// A program as its simulator twin runs it: on the simulated circuit's port
// and clock, with the console and the program's own command line.
using SimulatedProgram = std::function<int(Port& port, Clock& clock, Console& console,
                                           const std::vector<std::string>& arguments)>;

// The whole of a simulator twin's main(): program-sim takes the simulator's
// options, then runs the program with the rest of its command line on the
// circuit they describe. programArguments is the program's own usage, for
// the help. Returns the exit code.
int RunSimProgram(int argc, char** argv, std::string_view program,
                  std::string_view programArguments, const SimulatedProgram& run);

}  // namespace isp84
