#pragma once

#include <string>
#include <vector>

#include "run/platform.h"

namespace isp84 {

// One whole run of the programmer. arguments is the command line after the
// program's name; only the first is used. Returns the exit code.
int RunProgrammer(const Platform& platform, const std::vector<std::string>& arguments);

}  // namespace isp84
