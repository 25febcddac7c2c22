#pragma once

#include <memory>
#include <string>

#include "platform/port.h"
#include "platform/port_failure.h"

namespace isp84 {

// The port behind a Linux ppdev device, claimed exclusively: no other driver
// or program shares it until the port is destroyed. Null, with where it
// stopped, when it cannot be had.
std::unique_ptr<Port> OpenPpdevPort(const std::string& device, PortFailure& failure);

}  // namespace isp84
