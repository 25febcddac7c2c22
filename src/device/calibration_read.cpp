#include "device/calibration_read.h"

#include "text/format.h"

namespace isp84 {

CalibrationWords ReadCalibration(DeviceCommands& device, const FactoryCalibration& calibration) {
  device.EnterProgramMode();
  device.AdvanceTo(calibration.osccalAddress);
  const auto osccal = static_cast<uint16_t>(device.ReadProgramData() & WordBits);
  const auto config = static_cast<uint16_t>(device.ReadConfigWord() & calibration.configBits);
  return {osccal, config};
}

std::string OsccalText(uint16_t osccal) {
  const std::string word = HexWordText(osccal);
  if (FactoryCalibration::IsRetlw(osccal)) return word;
  return word + ", not a RETLW: lost; --osccal writes one";
}

}  // namespace isp84
