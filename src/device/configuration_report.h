#pragma once

#include <cstdint>

#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// Prints the chip's ID nibbles and its decoded configuration word, then
// leaves the chip running.
void ReportConfiguration(DeviceCommands& device, Console& console);
// Programs the configuration word with the file's own bits, code protection
// included; not read back.
void ProtectDevice(DeviceCommands& device, int32_t configFromFile);

}  // namespace isp84
