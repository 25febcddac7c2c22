#pragma once

#include "run/platform.h"
#include "run/request.h"
#include "run/run_report.h"

namespace isp84 {

// One whole run of the programmer. Returns the exit code: on a stop request,
// after the chip is left running and "Interrupted, chip left running." is
// printed, 128 plus the signal's number.
int RunProgrammer(const Platform& platform, const Request& request);
// The same, telling report what the run saw and did, its exit code too.
int RunProgrammer(const Platform& platform, const Request& request, RunReport& report);

}  // namespace isp84
