#pragma once

#include "link/device_commands.h"
#include "link/link.h"
#include "run/platform.h"
#include "run/run_report.h"
#include "timing/timing.h"

namespace isp84 {

// The programmer circuit as a run drives it: the run state of one run.
struct Programmer {
  Programmer(const Platform& runOn, RunReport& reportTo)
      : platform(runOn),
        report(reportTo),
        console(runOn.console),
        timing(runOn.clock, runOn.stop),
        link(runOn.port, runOn.clock, runOn.stop, timing, console),
        device(link, timing, console) {}

  const Platform& platform;
  RunReport& report;
  Console& console;
  Timing timing;
  Link link;
  DeviceCommands device;
};

}  // namespace isp84
