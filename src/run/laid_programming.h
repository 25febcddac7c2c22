#pragma once

#include <cstdint>

#include "chip/region_choice.h"
#include "device/word_programmer.h"
#include "link/device_commands.h"
#include "platform/console.h"
#include "run/calibration_keeper.h"
#include "run/file_words.h"

namespace isp84 {

// On a part that cannot rewrite a word in place (it programs only, after a
// bulk erase; or it writes rows): reads as much of the chip as the choices
// need, erases first where the file asks for it, saying so, and writes
// every row or word the file changes; a factory calibration is kept
// through every erase. Returns 1 when the chip never read the same twice,
// the calibration could not be kept or an erase would take a region not
// chosen, else 0: the verify pass judges what was written.
int32_t LaidProgrammingPass(FileWords& file, WordProgrammer& words, DeviceCommands& device,
                            const Part& part, Console& console, CalibrationKeeper& keeper,
                            const RegionChoice& regions);

}  // namespace isp84
