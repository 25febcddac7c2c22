#include <optional>
#include <string>

#include "device/region_text.h"
#include "run/blank_cells.h"
#include "run/modes.h"
#include "run/part_recognition.h"
#include "run/read_chip.h"
#include "run/run_outcome.h"
#include "text/format.h"

namespace isp84 {
namespace {

constexpr std::string_view Label = "Blank check:        ";

void ListCell(Console& console, const CellNotBlank& cell) {
  console.WriteLine(std::string(RegionText(cell.region)) + " Addr: " + HexWordText(cell.address) +
                    " = " + HexWordText(cell.value));
}

}  // namespace

int BlankCheckChip(Programmer& programmer, const Request& request) {
  Console& console = programmer.console;
  DeviceCommands& device = programmer.device;

  const PartInSocket socket = ReadPartInSocket(programmer, request);
  if (socket.part == nullptr) return Failure;
  const Part& part = *socket.part;
  const std::optional<ChipReading> reading = ReadChip(device, part, ReadingProgress(console));
  device.LeaveRunning();
  if (!reading) {
    ReportNeverAlike(console, Label);
    return Failure;
  }
  console.RestartLine();
  // A blank chip and an empty socket read alike: only a device ID tells them apart.
  if (!reading->answered) {
    console.WriteLine(std::string(Label) + "every cell reads blank and no device ID answered.");
    ExplainBlankOrEmpty(console);
    programmer.report.cellsNotBlank = 0;
    return BlankOrEmpty;
  }
  // A protected chip reads its program memory and EE data as zeros: each
  // is listed, as none is known blank.
  RunReport& report = programmer.report;
  report.notBlank = CellsNotBlank(reading->chip);
  report.cellsNotBlank = static_cast<int32_t>(report.notBlank.size());
  for (const CellNotBlank& cell : report.notBlank) ListCell(console, cell);
  if (report.notBlank.empty()) {
    console.WriteLine(std::string(Label) + "every cell reads blank");
    return Success;
  }
  const std::size_t count = report.notBlank.size();
  console.WriteLine(std::string(Label) + std::to_string(count) +
                    (count == 1 ? " cell does" : " cells do") + " not read blank");
  return Failure;
}

}  // namespace isp84
