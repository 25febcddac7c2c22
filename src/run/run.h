#pragma once

#include "run/platform.h"
#include "run/request.h"

namespace isp84 {

// One whole run of the programmer. Returns the exit code.
int RunProgrammer(const Platform& platform, const Request& request);

}  // namespace isp84
