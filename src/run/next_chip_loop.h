#pragma once

#include <functional>

#include "run/platform.h"
#include "run/request.h"
#include "run/run_report.h"

namespace isp84 {

// After each chip's run, with its report and exit code: writes what the run
// told (its log line) and returns the chip's exit code.
using ChipDone = std::function<int(RunReport& report, int exitCode)>;

// --loop: programs the chip in the socket as one whole run, then waits
// until it is taken out and another put in, and programs that one, until
// a stop request; then prints how many passed and failed. Returns 0 when
// none failed, else 1, or the exit code of a run that could not go on.
int RunNextChipLoop(const Platform& platform, const Request& request, const ChipDone& chipDone);

}  // namespace isp84
