#pragma once

#include <memory>

#include "platform/port.h"
#include "platform/port_failure.h"

namespace isp84 {

inline constexpr const char* PpdevDevice = "/dev/parport0";

// The port through Linux ppdev, claimed exclusively: no other driver or
// program shares it until the port is destroyed. Null, with where it
// stopped, when it cannot be had.
std::unique_ptr<Port> OpenPpdevPort(PortFailure& failure);

}  // namespace isp84
