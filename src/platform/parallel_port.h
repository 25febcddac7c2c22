#pragma once

#include <memory>
#include <string>

#include "platform/port.h"

namespace isp84 {

// The first parallel port, held for this process alone: ppdev on
// /dev/parport0, or where that device is missing, direct port I/O at
// 0x378-0x37A. Null, with one line naming what was tried and why it failed,
// when neither can be had.
std::unique_ptr<Port> OpenParallelPort(std::string& error);

}  // namespace isp84
