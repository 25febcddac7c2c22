#pragma once

#include "link/link.h"
#include "platform/console.h"
#include "timing/timing.h"

namespace isp84 {

// How every run starts, whatever it goes on to do with the chip: the chip
// left running, the banner and the delay calibration.
void StartRun(Link& link, Timing& timing, Console& console);

}  // namespace isp84
