#pragma once

#include <string>

#include "link/device_commands.h"

namespace isp84 {

struct CalibrationReading {
  CalibrationWords values;
  // Read between them: a chip that fell out of step with the commands
  // drives nothing, and its reads are all ones, as an erased OSCCAL's are;
  // its own ID shows that it kept in step through the read.
  uint16_t deviceId;
};

// The chip's calibration, read once from a programming-mode entry of its
// own: OSCCAL, then the device ID and the configuration word's calibration
// bits.
CalibrationReading ReadCalibration(DeviceCommands& device, const FactoryCalibration& calibration);

// The OSCCAL as the report shows it: "3480", or "3FFF, not a RETLW: lost".
std::string OsccalText(uint16_t osccal);

}  // namespace isp84
