#pragma once

#include <cstdint>

#include "device/word_programmer.h"
#include "hexfile/object_file_reader.h"
#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// Erases a chip whose configuration word, as read, shows it code protected;
// either way the chip ends in programming mode at address 0.
void CheckProtection(DeviceCommands& device, Console& console, const Part& part,
                     const ChipIdentity& chip);
// Programs every word of the file, stopping before the next line once five
// words have failed. Returns the number of failed words.
int32_t ProgrammingPass(ObjectFileReader& reader, WordProgrammer& words, Console& console);
// Compares every word of the file with the chip. Returns the number that differ.
int32_t VerifyPass(ObjectFileReader& reader, WordProgrammer& words, Console& console);

}  // namespace isp84
