#pragma once

#include <string>

#include "link/device_commands.h"

namespace isp84 {

// The chip's calibration, read once from a programming-mode entry of its
// own: OSCCAL, then the configuration word's calibration bits.
CalibrationWords ReadCalibration(DeviceCommands& device, const FactoryCalibration& calibration);

// The OSCCAL as the report shows it: "3480", or "3FFF, not a RETLW: lost".
std::string OsccalText(uint16_t osccal);

}  // namespace isp84
