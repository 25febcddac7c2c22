#include "platform/parallel_port.h"

#include <cerrno>

#include "platform/direct_io_port.h"
#include "platform/port_failure.h"
#include "platform/ppdev_port.h"

namespace isp84 {

std::unique_ptr<Port> OpenParallelPort(std::string& error) {
  PortFailure failure;
  std::unique_ptr<Port> port = OpenPpdevPort(failure);
  // Only a missing device means no ppdev here; one that refuses says why.
  if (!port && failure.step == PortFailure::Step::OpenDevice && failure.error == ENOENT) {
    port = OpenDirectIoPort(failure);
  }
  if (!port) error = PortFailureText(failure);
  return port;
}

}  // namespace isp84
