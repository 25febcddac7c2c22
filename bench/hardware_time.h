#pragma once

#include "run/request.h"
#include "testing/sim_run.h"

namespace isp84::bench {

// Where the hardware time of a run goes, in seconds: the waits for the
// chip's programming cycles and erases, the other fixed waits (entries,
// reset cycles, the oscillator check, the delay calibration), and the rest,
// the serial traffic at the pace of the circuit's oscillator.
struct HardwareTime {
  double total = 0;
  double cycles = 0;
  double waits = 0;
  double traffic = 0;
};

// One run of the request on the simulated circuit, its chip traced so that
// each wait that follows the start of a programming cycle counts as the
// cycle's. Exit code in exitCode.
HardwareTime MeasureHardwareTime(testing::SimRun setup, const Request& request, int& exitCode);

}  // namespace isp84::bench
