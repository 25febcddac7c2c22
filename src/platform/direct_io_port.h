#pragma once

#include <cstdint>
#include <memory>

#include "platform/port.h"
#include "platform/port_failure.h"

namespace isp84 {

// The first parallel port's registers: data, status, control.
inline constexpr uint16_t DirectIoBase = 0x378;

// The port through the processor's port instructions (x86 only). The process
// needs CAP_SYS_RAWIO for them. Null, with why, when it may not have them.
std::unique_ptr<Port> OpenDirectIoPort(PortFailure& failure);

}  // namespace isp84
