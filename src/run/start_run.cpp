#include "run/start_run.h"

#include "chip/circuit_lines.h"

namespace isp84 {
namespace {

void PrintBanner(Console& console) {
  console.EndLine();
  console.WriteLine("isp84 " ISP84_VERSION " - PIC16C84 in-system programmer");
  console.WriteLine("Programs a PIC16C84 in its own circuit through the parallel port");
  console.EndLine();
}

}  // namespace

void StartRun(Link& link, Timing& timing, Console& console) {
  link.WriteData(RunValue);
  PrintBanner(console);
  timing.RunDelayCalibration(console);
}

}  // namespace isp84
