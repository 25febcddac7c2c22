#pragma once

#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// Prints the chip's ID nibbles and its configuration word decoded by the
// part's bits, then leaves the chip running.
void ReportConfiguration(DeviceCommands& device, Console& console, const Part& part);

}  // namespace isp84
