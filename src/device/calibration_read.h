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
  // Word 0, read first, and the word after OSCCAL, where the counter comes
  // round to 0x000: a read that lost or gained an increment on its way
  // reads OSCCAL there, or word 1.
  uint16_t firstWord;
  uint16_t cameRound;

  // The read stood where it counted: its closing read is word 0 again.
  bool InStep() const { return cameRound == firstWord; }
  // Its OSCCAL is proved where it stands: a RETLW unlike word 0, so that a
  // read one short, whose closing read would be OSCCAL, cannot pass as in
  // step. A read one ahead reads word 0 as OSCCAL.
  bool OsccalPlaced() const {
    return InStep() && FactoryCalibration::IsRetlw(values.osccal) && values.osccal != firstWord;
  }
};

// The chip's calibration, read once from a programming-mode entry of its
// own: word 0, OSCCAL and the word after it, then the device ID and the
// configuration word's calibration bits.
CalibrationReading ReadCalibration(DeviceCommands& device, const FactoryCalibration& calibration);

// The OSCCAL as the report shows it: "3480", or "3FFF, not a RETLW: lost".
std::string OsccalText(uint16_t osccal);

}  // namespace isp84
