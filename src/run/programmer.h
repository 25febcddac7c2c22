#pragma once

#include "link/device_commands.h"
#include "link/link.h"
#include "run/platform.h"
#include "timing/timing.h"

namespace isp84 {

// The programmer circuit as a run drives it: the run state of one run.
struct Programmer {
  explicit Programmer(const Platform& runOn)
      : platform(runOn),
        console(runOn.console),
        timing(runOn.clock, runOn.stop),
        link(runOn.port, runOn.clock, runOn.stop, timing, console),
        device(link, timing, console) {}

  const Platform& platform;
  Console& console;
  Timing timing;
  Link link;
  DeviceCommands device;
};

}  // namespace isp84
