#pragma once

#include <cstdint>

namespace isp84 {

// The programmer circuit's lines, as the parallel port's registers carry them.

// Data register, written by the PC.
inline constexpr uint8_t DataLine = 0x01;     // the data bit to the chip
inline constexpr uint8_t ClockLine = 0x02;    // the chip's programming clock
inline constexpr uint8_t ReleaseLine = 0x04;  // set: the PC lets go of the data line (pull-up)
inline constexpr uint8_t VppLine = 0x08;      // MCLR to the programming voltage
inline constexpr uint8_t ResetLine = 0x10;    // MCLR low; wins over the other two
inline constexpr uint8_t RunLine = 0x20;      // MCLR to the supply: the chip runs
// The target's VDD, where the circuit has the optional switch; 1 = on, so
// that a circuit without the switch, whose chip is always powered, is the same.
inline constexpr uint8_t VddLine = 0x40;
// Bit 7 drives nothing; the programmer always writes it set.
inline constexpr uint8_t UnusedLine = 0x80;
// Set in every byte but the two of a Vpp-first entry.
inline constexpr uint8_t PoweredLines = VddLine | UnusedLine;

// Status register, read by the PC.
inline constexpr uint8_t OscillatorStatus = 0x20;  // the circuit's 200 kHz oscillator
inline constexpr uint8_t DataLineStatus = 0x40;    // the level on the data line

// Every byte the data register is ever given.
inline constexpr uint8_t RunValue = PoweredLines | RunLine | ReleaseLine;
inline constexpr uint8_t ResetValue = RunValue | ResetLine;
inline constexpr uint8_t ResetLowValue = PoweredLines | ResetLine;
inline constexpr uint8_t ProgramLowValue = PoweredLines | VppLine;
inline constexpr uint8_t IdleValue = ProgramLowValue | ReleaseLine;
inline constexpr uint8_t SendClockHighValue = ProgramLowValue | ClockLine;  // plus the data bit
inline constexpr uint8_t ReadClockHighValue = IdleValue | ClockLine;
// The check drives the data line, and lets it go, with the chip in reset.
inline constexpr uint8_t ResetDataHighValue = ResetLowValue | DataLine;
inline constexpr uint8_t ResetReleasedValue = ResetLowValue | ReleaseLine;
// Vpp first, with the VDD switch: VDD off and MCLR low, then MCLR at Vpp.
inline constexpr uint8_t PowerOffValue = ResetLowValue & ~VddLine;
inline constexpr uint8_t VppPowerOffValue = ProgramLowValue & ~VddLine;

static_assert(RunValue == 0xE4);
static_assert(ResetValue == 0xF4);
static_assert(ResetLowValue == 0xD0);
static_assert(ProgramLowValue == 0xC8);
static_assert(IdleValue == 0xCC);
static_assert(SendClockHighValue == 0xCA);
static_assert(ReadClockHighValue == 0xCE);
static_assert(ResetDataHighValue == 0xD1);
static_assert(ResetReleasedValue == 0xD4);
static_assert(PowerOffValue == 0x90);
static_assert(VppPowerOffValue == 0x88);

}  // namespace isp84
