#pragma once

#include <cstdint>

#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// Writes a configuration word that runs the chip from its internal
// oscillator with MCLR off, once nothing else is left to write, and leaves
// the chip in programming mode: it runs by that word as soon as the mode
// ends, and no entry with VDD already on reaches it again, so the word is
// not read back (DS41204G 3.0, p.12).
void WriteLockOutLast(DeviceCommands& device, Console& console, const Part& part, int32_t word);

}  // namespace isp84
