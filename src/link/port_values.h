#pragma once

#include <cstdint>

namespace isp84 {

// Every byte the data register is ever given. Bit 0 carries the data bit,
// bit 1 the clock, bit 2 releases the data line, bits 3 to 5 set the
// chip's MCLR line (programming voltage, reset, run); bits 6 and 7 are set.
inline constexpr uint8_t RunValue = 0xE4;
inline constexpr uint8_t ResetValue = 0xF4;
inline constexpr uint8_t ResetLowValue = 0xD0;
inline constexpr uint8_t ProgramLowValue = 0xC8;
inline constexpr uint8_t IdleValue = 0xCC;
inline constexpr uint8_t SendClockHighValue = 0xCA;  // plus the data bit
inline constexpr uint8_t ClockBit = 0x02;            // cleared for the second half of a bit
inline constexpr uint8_t ReadClockHighValue = 0xCE;

// Status register bits.
inline constexpr uint8_t OscillatorBit = 0x20;
inline constexpr uint8_t DataInBit = 0x40;

}  // namespace isp84
