#pragma once

#include "hexfile/chip_image.h"
#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// Reads every cell of the chip in programming mode, showing each address on
// a progress line that is left for the caller to replace. A code-protected
// chip gives zeros for program memory and EE data.
ChipContents ReadChip(DeviceCommands& device, Console& console, const Part& part);

}  // namespace isp84
