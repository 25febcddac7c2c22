#include "device/configuration_report.h"

#include <array>
#include <string>

#include "link/port_values.h"
#include "text/format.h"

namespace isp84 {
namespace {

constexpr int IdLocations = 4;
// From the last ID location on to the configuration word at 0x2007.
constexpr int IncrementsAfterIds = 3;
constexpr int IncrementsToConfigWord = 7;

}  // namespace

void ReportConfiguration(DeviceCommands& device, Console& console) {
  device.EnterProgramMode();
  device.LoadConfiguration(0);
  std::string ids;
  for (int i = 0; i < IdLocations; ++i) {
    ids += HexDigit(static_cast<int16_t>(device.ReadProgramData() & 0x0F));
    device.SendBareIncrements(1);
  }
  device.SendBareIncrements(IncrementsAfterIds);
  const int32_t bits = device.ReadProgramData() & 0x1F;

  static constexpr std::array<const char*, 4> Oscillators = {"LP", "XT", "HS", "RC"};
  console.WriteLine("Config word:        " + HexByteText(static_cast<int16_t>(bits)));
  console.WriteLine("Hex ID nibbles:     " + ids);
  console.WriteLine((bits & 0x10) != 0 ? "Code Protection:    OFF" : "Code protection:    ON");
  console.WriteLine((bits & 0x08) != 0 ? "Power-up timer:     ON" : "Power-up timer:     OFF");
  console.WriteLine((bits & 0x04) != 0 ? "Watchdog timer:     ON" : "Watchdog timer:     OFF");
  console.WriteLine(std::string("Oscillator type:    ") + Oscillators[bits & 0x03]);
  console.EndLine();
  device.link().WriteData(RunValue);
}

void ProtectDevice(DeviceCommands& device, int32_t configFromFile) {
  device.EnterProgramMode();
  device.LoadConfiguration(configFromFile);
  device.SendBareIncrements(IncrementsToConfigWord);
  device.SendBareCommand(BeginProgrammingCommand);
  device.timing().TimedWait(100);
}

}  // namespace isp84
