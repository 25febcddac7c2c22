#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/object_file.h"
#include "platform/port.h"

namespace isp84 {

// What a run works on: the programmer circuit and the computer around it.
struct Platform {
  Port& port;
  Clock& clock;
  Console& console;
  ObjectFile& objectFile;
};

// One whole run of the programmer. arguments is the command line after the
// program's name; only the first is used. Returns the exit code.
int RunProgrammer(const Platform& platform, const std::vector<std::string>& arguments);

}  // namespace isp84
