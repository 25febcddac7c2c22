#include "hardware_platform.h"

#include "platform/parallel_port.h"

namespace isp84 {

std::unique_ptr<HardwarePlatform> HardwarePlatform::Open(const std::string& port,
                                                         std::string& error) {
  ParallelPort opened = OpenParallelPort(port);
  if (!opened.port) {
    error = opened.error;
    return nullptr;
  }
  return std::unique_ptr<HardwarePlatform>(
      new HardwarePlatform(std::move(opened.port), std::move(opened.name)));
}

}  // namespace isp84
