#include "run/next_chip_loop.h"

#include <optional>
#include <string>

#include "run/programmer.h"
#include "run/read_chip.h"
#include "run/run.h"
#include "run/run_outcome.h"

namespace isp84 {
namespace {

// The chip is left running between looks, for longer than a look takes:
// a person takes a few seconds to change chips.
constexpr uint16_t PollMilliseconds = 2000;

// What a chip in the socket shows; empty when nothing answers: the device
// ID and configuration word read as the pull-up's, and so does every cell
// (a blank PIC16C84 cannot be told from an empty socket). A link that never
// reads the same twice has something on the line.
std::optional<ChipIdentity> ChipAnswering(DeviceCommands& device, const Part& part) {
  const ChipIdentity identity = device.ReadIdentity();
  if (identity.deviceId != BlankWord || identity.configWord != BlankWord) return identity;
  const std::optional<ChipReading> reading = ReadChip(device, part, NoProgress);
  device.LeaveRunning();
  if (reading && !reading->answered) return std::nullopt;
  return identity;
}

// Until the chip in the socket is taken out and another answers, or one
// with another device ID answers at once. Ends with StopRequested.
void WaitForNextChip(Programmer& programmer, const Part& part) {
  const std::optional<ChipIdentity> last = ChipAnswering(programmer.device, part);
  for (bool out = !last;;) {
    programmer.timing.TimedWait(PollMilliseconds);
    const std::optional<ChipIdentity> chip = ChipAnswering(programmer.device, part);
    if (chip && (out || chip->deviceId != last->deviceId)) return;
    out = out || !chip;
  }
}

}  // namespace

int RunNextChipLoop(const Platform& platform, const Request& request, const ChipDone& chipDone) {
  int32_t passed = 0;
  int32_t failed = 0;
  return ExitCodeOf([&] {
    for (;;) {
      RunReport report;
      const int exitCode = chipDone(report, RunProgrammer(platform, request, report));
      ++(exitCode == Success ? passed : failed);
      if (report.interrupted) break;
      RunReport unread;
      Programmer programmer(platform, unread);
      platform.console.WriteLine("Next chip:          take this one out, put the next one in");
      try {
        WaitForNextChip(programmer, report.part != nullptr ? *report.part : Pic16c84);
      } catch (const StopRequested&) {
        programmer.device.LeaveRunning();
        break;
      }
    }
    platform.console.WriteLine("Chips:              " + std::to_string(passed) + " passed, " +
                               std::to_string(failed) + " failed");
    return failed == 0 ? Success : Failure;
  });
}

}  // namespace isp84
