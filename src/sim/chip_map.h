#pragma once

#include <cstdint>
#include <optional>

#include "chip/part.h"
#include "hexfile/chip_image.h"

namespace isp84 {

// The revision a simulated part with a device ID reports in its low bits.
inline constexpr uint16_t SimulatedRevision = 4;

// The address counter after an increment: the program space counts
// 0x0000-0x1FFF and wraps to 0x0000, the configuration space 0x2000-0x3FFF
// and wraps to 0x2000 (DS30262E 2.1).
uint16_t NextAddress(uint16_t counter);

// The cell a program data read or write at the counter reaches: program
// memory by the counter's low bits, the ID locations and the configuration
// word in 0x2000-0x200F, program memory again beyond. Empty where the
// counter names no cell (reserved locations, the device ID).
std::optional<ChipCell> ProgramCellAt(const Part& part, uint16_t counter);
// EE data is addressed by the counter's low bits.
ChipCell EepromCellAt(const Part& part, uint16_t counter);
// The calibration a simulated chip leaves the factory with: a RETLW in
// OSCCAL and band gap bits 10, so that a run that loses them shows it.
inline constexpr CalibrationWords FactoryCalibrationWords{.osccal = 0x3480, .configBits = 0x2000};
// A new chip of the part: blank, with its factory calibration.
ChipContents FactoryChip(const Part& part);

// What a read of the device ID location gives: the ID with SimulatedRevision,
// or all ones on a part without one.
uint16_t DeviceIdWord(const Part& part);

}  // namespace isp84
