#include "platform/port_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/direct_io_port.h"
#include "platform/ppdev_port.h"

namespace isp84 {
namespace {

using Step = PortFailure::Step;

std::string Device() {
  return PpdevDevice;
}

std::string Reason(int error) {
  return std::strerror(error);
}

std::string NoPort(const std::string& directIo) {
  char base[16];
  std::snprintf(base, sizeof base, "%#x", static_cast<unsigned>(DirectIoBase));
  return "no parallel port: " + Device() + " is missing, and direct I/O at " + base + " " +
         directIo;
}

std::string Busy() {
  return Device() + " is busy: another program or driver (such as lp) holds the port";
}

std::string OpenDeviceText(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "no permission for " + Device() + ": add yourself to the lp group and log in again";
    case ENXIO:
    case ENODEV:
      return "no parallel port behind " + Device() + ": " + Reason(error) +
             " (is the ppdev module loaded?)";
    case EBUSY:
      return Busy();
    default:
      return "cannot open " + Device() + ": " + Reason(error);
  }
}

std::string ClaimText(int error) {
  // With exclusive access asked for, the kernel refuses the claim with ENXIO
  // while another driver or program has the port registered.
  if (error == EBUSY || error == ENXIO) return Busy();
  return "cannot claim " + Device() + ": " + Reason(error);
}

std::string DirectIoText(int error) {
  switch (error) {
    case EPERM:
    case EACCES:
      return NoPort("was refused: it needs CAP_SYS_RAWIO (run as root)");
    case ENOSYS:
      return NoPort("is not available in this kernel (ioperm: " + Reason(error) + ")");
    default:
      return NoPort("failed: " + Reason(error));
  }
}

}  // namespace

std::string PortFailureText(const PortFailure& failure) {
  switch (failure.step) {
    case Step::OpenDevice:
      return OpenDeviceText(failure.error);
    case Step::Claim:
      return ClaimText(failure.error);
    case Step::DirectIo:
      return DirectIoText(failure.error);
    case Step::NoDirectIo:
      break;
  }
  return NoPort("is not available on this processor");
}

}  // namespace isp84
