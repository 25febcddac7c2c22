#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "device/word_programmer.h"
#include "link/device_commands.h"
#include "platform/console.h"
#include "run/calibration_keeper.h"

namespace isp84 {

// --keep-ee: the EE bytes as two walks read them alike, before anything
// erases them. Empty, with a line saying why, when they cannot be had: a
// protected chip reads them as zeros, a link that never reads the same twice.
std::optional<std::vector<uint16_t>> ReadEeDataToKeep(DeviceCommands& device, Console& console,
                                                      const Part& part, const ChipIdentity& chip);

// --erase-first: every cell erased by the part's own sequences, as --erase
// does, so that the chip then holds the file and blanks elsewhere; a
// factory calibration saved before and restored after. False, with a line,
// when it cannot be kept.
bool EraseWholeChip(DeviceCommands& device, Console& console, const Part& part,
                    CalibrationKeeper& keeper);

// After the programming pass: writes back each EE byte kept where the chip
// now reads blank, so the file's own EE bytes stand (one the file sets
// blank gets the kept byte, which the verify pass then reports). Returns the
// bytes that failed, 1 when the chip never read the same twice.
int32_t RestoreEeData(DeviceCommands& device, WordProgrammer& words, Console& console,
                      const Part& part, const std::vector<uint16_t>& kept);

}  // namespace isp84
