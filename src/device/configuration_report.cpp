#include "device/configuration_report.h"

#include <array>
#include <string>

#include "text/format.h"

namespace isp84 {

void ReportConfiguration(DeviceCommands& device, Console& console, const Part& part) {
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
  const int32_t bits = device.ReadProgramData() & config.implemented;
  const bool powerUpTimer = ((bits & config.powerUpTimer) != 0) == config.powerUpTimerOnWhenSet;

  static constexpr std::array<const char*, 4> Oscillators = {"LP", "XT", "HS", "RC"};
  // A word of more than eight implemented bits shows them all.
  console.WriteLine("Config word:        " + (config.implemented > 0xFF
                                                  ? HexWordText(bits)
                                                  : HexByteText(static_cast<int16_t>(bits))));
  console.WriteLine("Hex ID nibbles:     " + ids);
  console.WriteLine(part.Protected(static_cast<uint16_t>(bits)) ? "Code protection:    ON"
                                                                : "Code Protection:    OFF");
  console.WriteLine(powerUpTimer ? "Power-up timer:     ON" : "Power-up timer:     OFF");
  console.WriteLine((bits & config.watchdog) != 0 ? "Watchdog timer:     ON"
                                                  : "Watchdog timer:     OFF");
  console.WriteLine(std::string("Oscillator type:    ") + Oscillators[bits & config.oscillator]);
  console.EndLine();
  device.LeaveRunning();
}

}  // namespace isp84
