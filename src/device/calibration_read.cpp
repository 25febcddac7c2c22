#include "device/calibration_read.h"

#include "text/format.h"

namespace isp84 {

CalibrationReading ReadCalibration(DeviceCommands& device, const FactoryCalibration& calibration) {
  device.EnterProgramMode();
  const auto firstWord = static_cast<uint16_t>(device.ReadProgramData() & WordBits);
  device.AdvanceTo(calibration.osccalAddress);
  const auto osccal = static_cast<uint16_t>(device.ReadProgramData() & WordBits);
  // Program memory repeats past its end: the next cell is word 0 again.
  device.AdvanceTo(calibration.osccalAddress + 1);
  const auto cameRound = static_cast<uint16_t>(device.ReadProgramData() & WordBits);
  device.LoadConfiguration(0);
  device.AdvanceTo(DeviceIdAddress);
  const auto deviceId = static_cast<uint16_t>(device.ReadProgramData() & WordBits);
  device.AdvanceTo(ConfigWordAddress);
  const auto config = static_cast<uint16_t>(device.ReadProgramData() & calibration.configBits);
  return {{osccal, config}, deviceId, firstWord, cameRound};
}

std::string OsccalText(uint16_t osccal) {
  const std::string word = HexWordText(osccal);
  if (FactoryCalibration::IsRetlw(osccal)) return word;
  return word + ", not a RETLW: lost; --osccal writes one";
}

}  // namespace isp84
