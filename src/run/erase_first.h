#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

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

// The kept EE bytes by word address, to stand where the file names no EE
// byte: the passes program and verify them as the file's own.
std::map<int32_t, uint16_t> EeDataWords(const Part& part, const std::vector<uint16_t>& kept);

}  // namespace isp84
