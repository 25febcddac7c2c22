#pragma once

#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// Prints the chip's ID nibbles and its decoded configuration word, then
// leaves the chip running.
void ReportConfiguration(DeviceCommands& device, Console& console);

}  // namespace isp84
