#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_writer.h"
#include "platform/port.h"

namespace isp84 {

// What a read works on: the programmer circuit and the computer around it.
struct ReaderPlatform {
  Port& port;
  Clock& clock;
  Console& console;
  FileWriter& files;
};

// One whole run of the reader: every cell of the chip into the chip image
// file at path, which is written only once the chip has been read whole and
// replaces a file of that name only when overwrite allows it. Returns the
// exit code.
int RunChipReader(const ReaderPlatform& platform, const std::string& path, Overwrite overwrite);

}  // namespace isp84
