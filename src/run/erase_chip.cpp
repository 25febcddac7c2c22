#include <optional>

#include "hexfile/chip_image.h"
#include "run/blank_cells.h"
#include "run/calibration_keeper.h"
#include "run/erase_first.h"
#include "run/modes.h"
#include "run/part_recognition.h"
#include "run/read_chip.h"
#include "run/run_outcome.h"

namespace isp84 {
namespace {

int Unreliable(DeviceCommands& device, Console& console) {
  device.LeaveRunning();
  ReportNeverAlike(console, "Erase done:         ");
  return Failure;
}

}  // namespace

int EraseChip(Programmer& programmer, const Request& request) {
  Console& console = programmer.console;
  DeviceCommands& device = programmer.device;

  const PartInSocket socket = ReadPartInSocket(programmer, request);
  if (socket.part == nullptr) return Failure;
  const Part& part = *socket.part;
  // A blank chip and an empty socket read alike: only cells that were set
  // before and read blank after, or a device ID, show that an erase happened.
  const std::optional<ChipReading> before = ReadChip(device, part, NoProgress);
  if (!before) return Unreliable(device, console);
  if (!before->answered) {
    device.LeaveRunning();
    console.WriteLine("Erase done:         every cell reads blank and no device ID answered.");
    ExplainBlankOrEmpty(console);
    return BlankOrEmpty;
  }
  WordProgrammer words(device, console, part, programmer.report.regions);
  CalibrationKeeper keeper(programmer, part, socket.chip, request, words);
  if (!keeper.Resume() || !EraseWholeChip(device, console, part, keeper) ||
      !keeper.Settle(std::nullopt)) {
    device.LeaveRunning();
    return Failure;
  }

  const std::optional<ChipReading> after = ReadChip(device, part, ReadingProgress(console));
  if (!after) return Unreliable(device, console);
  device.LeaveRunning();
  const auto notBlank = static_cast<int>(CellsNotBlank(after->chip).size());
  programmer.report.cellsNotBlank = notBlank;
  console.RestartLine();
  if (notBlank != 0) {
    console.WriteLine("Erase done:         " + std::to_string(notBlank) +
                      (notBlank == 1 ? " cell does" : " cells do") + " not read blank");
    return Failure;
  }
  console.WriteLine("Erase done:         every cell reads blank");
  return Success;
}

}  // namespace isp84
