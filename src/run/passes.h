#pragma once

#include <cstdint>
#include <optional>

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
// Protects the chip with the file's configuration word and reads the word
// back twice, each time from its own load of the configuration space. False, with a
// line saying what it reads, when either read differs on the bits it holds.
bool ProtectAsAsked(DeviceCommands& device, Console& console, const Part& part, int32_t configWord);
// Reads the chip until two walks agree, then compares every word of the file
// with it. Success when the chip holds every word, else Failure.
int VerifyPass(ObjectFileReader& reader, WordProgrammer& words, DeviceCommands& device,
               const Part& part, Console& console);

}  // namespace isp84
