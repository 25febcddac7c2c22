#include "platform/port_failure.h"

#include <cerrno>
#include <cstring>

namespace isp84 {
namespace {

using Step = PortFailure::Step;

constexpr const char* LoadPpdev = "sudo modprobe ppdev";

std::string Reason(int error) {
  return std::strerror(error);
}

std::string Busy(const std::string& device) {
  return device +
         " is busy: another program or driver holds the port; if it is the printer driver lp, "
         "unload it (sudo rmmod lp) or unbind it from the port";
}

std::string OpenDeviceText(const std::string& device, int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "no permission to open " + device +
             ": add yourself to its group, usually lp (sudo usermod -aG lp $USER), and log in "
             "again";
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return "no parallel port at " + device + ": " + Reason(error) +
             "; is the ppdev module loaded (" + LoadPpdev + "), and is the path right?";
    case EBUSY:
      return Busy(device);
    default:
      return "cannot open " + device + ": " + Reason(error);
  }
}

std::string ClaimText(const std::string& device, int error) {
  // With exclusive access asked for, the kernel refuses the claim with ENXIO
  // while another driver or program has the port registered.
  if (error == EBUSY || error == ENXIO) return Busy(device);
  return "cannot claim " + device + ": " + Reason(error);
}

// What became of direct I/O, after "direct I/O at 0x378 ".
std::string DirectIoOutcome(const PortFailure& failure) {
  if (failure.step == Step::NoDirectIo) return "is not available on this processor";
  switch (failure.error) {
    case EPERM:
    case EACCES:
      return "was refused: it needs CAP_SYS_RAWIO (run as root)";
    case ENOSYS:
      return "is not available in this kernel (ioperm: " + Reason(failure.error) + ")";
    default:
      return "failed: " + Reason(failure.error);
  }
}

std::string DirectIoText(const PortChoice& choice, const PortFailure& failure) {
  const std::string directIo =
      "direct I/O at " + IoAddressText(choice.ioBase) + " " + DirectIoOutcome(failure);
  if (choice.kind == PortChoice::Kind::Default) {
    // Tried only because the device is missing: loading ppdev is the other fix.
    return "no parallel port: " + choice.device + " is missing (is the ppdev module loaded? " +
           LoadPpdev + "), and " + directIo;
  }
  if (failure.step == Step::NoDirectIo) {
    return directIo + ": name the port's ppdev device instead, such as -P " + DefaultPpdevDevice;
  }
  return directIo;
}

}  // namespace

std::string PortFailureText(const PortChoice& choice, const PortFailure& failure) {
  switch (failure.step) {
    case Step::OpenDevice:
      return OpenDeviceText(choice.device, failure.error);
    case Step::Claim:
      return ClaimText(choice.device, failure.error);
    case Step::DirectIo:
    case Step::NoDirectIo:
      break;
  }
  return DirectIoText(choice, failure);
}

}  // namespace isp84
