#pragma once

#include <memory>
#include <string>

#include "platform/port.h"

namespace isp84 {

struct ParallelPort {
  std::unique_ptr<Port> port;  // null when it cannot be had
  std::string name;            // as --check shows it: "/dev/parport0 (ppdev)"
  std::string error;           // when null: one line naming what was tried and why it failed
};

// The parallel port that -P names (see ParsePortChoice), held for this
// process alone. Without one: ppdev on /dev/parport0, or where that device is
// missing, direct I/O at 0x378. A malformed port is refused before anything
// is opened.
ParallelPort OpenParallelPort(const std::string& text);

}  // namespace isp84
