#include "device/configuration_report.h"

#include <algorithm>
#include <string>

#include "device/calibration_read.h"
#include "text/format.h"

namespace isp84 {
namespace {

// Where the report's values start.
constexpr std::size_t ReportColumn = 20;

}  // namespace

void ReportConfiguration(DeviceCommands& device, Console& console, const Part& part,
                         std::optional<uint16_t> osccal) {
  const MemoryRegion& idLocations = part.Memory(Region::IdLocation);
  device.EnterProgramMode();
  device.LoadConfiguration(0);
  std::string ids;
  for (int i = 0; i < idLocations.cells; ++i) {
    ids += HexDigit(static_cast<int16_t>(device.ReadProgramData() & 0x0F));
    device.SendBareIncrements(1);
  }
  device.SendBareIncrements(ConfigWordAddress - idLocations.last() - 1);
  const ConfigurationBits& config = part.config;
  // A word of more than eight implemented bits is shown whole, as the chip
  // reads it, the bits it does not implement too; a smaller one by its own bits.
  const bool whole = config.implemented > 0xFF;
  const int32_t bits = device.ReadProgramData() & (whole ? WordBits : config.implemented);
  console.WriteLine("Config word:        " +
                    (whole ? HexWordText(bits) : HexByteText(static_cast<int16_t>(bits))));
  console.WriteLine("Hex ID nibbles:     " + ids);
  console.WriteLine(part.Protected(static_cast<uint16_t>(bits)) ? "Code protection:    ON"
                                                                : "Code Protection:    OFF");
  for (const ConfigField& field : config.fields) {
    std::string label = std::string(field.name) + ":";
    label.resize(std::max<std::size_t>(label.size() + 1, ReportColumn), ' ');
    console.WriteLine(label + std::string(field.TextOf(static_cast<uint16_t>(bits))));
  }
  if (part.calibration) {
    if (!osccal) osccal = ReadCalibration(device, *part.calibration).values.osccal;
    console.WriteLine("OSCCAL:             " + OsccalText(*osccal));
  }
  console.EndLine();
  device.LeaveRunning();
}

}  // namespace isp84
