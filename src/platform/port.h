#pragma once

#include <cstdint>

namespace isp84 {

// The programmer circuit as the parallel port shows it: the eight lines of the
// data register and the status register. Nothing else of the port is used.
class Port {
 public:
  virtual ~Port() = default;
  virtual void WriteData(uint8_t value) = 0;
  virtual uint8_t ReadStatus() = 0;
};

}  // namespace isp84
