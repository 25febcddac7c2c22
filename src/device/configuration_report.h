#pragma once

#include <cstdint>
#include <optional>

#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// Prints the chip's ID nibbles and its configuration word decoded by the
// part's bits, then leaves the chip running. A part with a calibration shows
// its OSCCAL: osccal, as the run's last reading of the whole chip gave it,
// else read now.
void ReportConfiguration(DeviceCommands& device, Console& console, const Part& part,
                         std::optional<uint16_t> osccal);

}  // namespace isp84
