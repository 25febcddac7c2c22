#include "hardware_platform.h"

#include "platform/parallel_port.h"

namespace isp84 {

std::unique_ptr<HardwarePlatform> HardwarePlatform::Open(std::string& error) {
  std::unique_ptr<Port> port = OpenParallelPort(error);
  if (!port) return nullptr;
  return std::unique_ptr<HardwarePlatform>(new HardwarePlatform(std::move(port)));
}

}  // namespace isp84
