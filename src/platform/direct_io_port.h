#pragma once

#include <cstdint>
#include <memory>

#include "platform/port.h"
#include "platform/port_failure.h"

namespace isp84 {

// The port whose registers start at base, through the processor's port
// instructions (x86 only). The process needs CAP_SYS_RAWIO for them. Null,
// with why, when it may not have them.
std::unique_ptr<Port> OpenDirectIoPort(uint16_t base, PortFailure& failure);

}  // namespace isp84
