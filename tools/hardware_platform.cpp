#include "hardware_platform.h"

#include "platform/parallel_port.h"
#include "run_outputs.h"

namespace isp84 {

std::unique_ptr<HardwarePlatform> HardwarePlatform::Open(const Request& request,
                                                         std::string& error) {
  ParallelPort opened = OpenParallelPort(request.port);
  if (!opened.port) {
    error = opened.error;
    return nullptr;
  }
  return std::unique_ptr<HardwarePlatform>(
      new HardwarePlatform(std::move(opened.port), std::move(opened.name), HumanConsole(request)));
}

}  // namespace isp84
