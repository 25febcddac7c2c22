#pragma once

#include <functional>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/port.h"

namespace isp84 {

using HardwareProgram = std::function<int(Port& port, Clock& clock, Console& console)>;

// A program on the first parallel port, with the computer's own clock and
// console. The port comes first: without it there is nothing to show, only
// one line on standard error and exit code 1. Returns the exit code.
int RunOnParallelPort(std::string_view program, const HardwareProgram& run);

}  // namespace isp84
