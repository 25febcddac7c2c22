#include "platform/port_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace isp84 {
namespace {

using Kind = PortChoice::Kind;
using Step = PortFailure::Step;

std::string Reason(int error) {
  return std::strerror(error);
}

const PortChoice Default;
const PortChoice Device{Kind::Ppdev, "/dev/parport1"};
const PortChoice IoBase{Kind::DirectIo, DefaultPpdevDevice, 0xD010};

struct FailureCase {
  PortChoice choice;
  PortFailure failure;
  std::string line;
};

TEST(PortFailureText, NamesThePortWhatWasTriedAndWhatWouldFixIt) {
  const std::string busy =
      " is busy: another program or driver holds the port; if it is the printer driver lp, "
      "unload it (sudo rmmod lp) or unbind it from the port";
  const std::string permission =
      ": add yourself to its group, usually lp (sudo usermod -aG lp $USER), and log in again";
  const std::string loadPpdev =
      "; is the ppdev module loaded (sudo modprobe ppdev), and is the path right?";
  const std::string noPort =
      "no parallel port: /dev/parport0 is missing (is the ppdev module loaded? sudo modprobe "
      "ppdev), and direct I/O at 0x378 ";
  const std::string refused = "was refused: it needs CAP_SYS_RAWIO (run as root)";
  const FailureCase cases[] = {
      {Default, {Step::OpenDevice, EACCES}, "no permission to open /dev/parport0" + permission},
      {Device, {Step::OpenDevice, EPERM}, "no permission to open /dev/parport1" + permission},
      {Device,
       {Step::OpenDevice, ENOENT},
       "no parallel port at /dev/parport1: " + Reason(ENOENT) + loadPpdev},
      {Default,
       {Step::OpenDevice, ENXIO},
       "no parallel port at /dev/parport0: " + Reason(ENXIO) + loadPpdev},
      {Device,
       {Step::OpenDevice, ENODEV},
       "no parallel port at /dev/parport1: " + Reason(ENODEV) + loadPpdev},
      {Device, {Step::OpenDevice, EBUSY}, "/dev/parport1" + busy},
      {Default, {Step::OpenDevice, EIO}, "cannot open /dev/parport0: " + Reason(EIO)},
      {Default, {Step::Claim, EBUSY}, "/dev/parport0" + busy},
      {Device, {Step::Claim, EBUSY}, "/dev/parport1" + busy},
      {Device, {Step::Claim, ENXIO}, "/dev/parport1" + busy},
      {Default, {Step::Claim, EINVAL}, "cannot claim /dev/parport0: " + Reason(EINVAL)},
      {Default, {Step::DirectIo, EPERM}, noPort + refused},
      {Default,
       {Step::DirectIo, ENOSYS},
       noPort + "is not available in this kernel (ioperm: " + Reason(ENOSYS) + ")"},
      {Default, {Step::DirectIo, EINVAL}, noPort + "failed: " + Reason(EINVAL)},
      {Default, {Step::NoDirectIo, 0}, noPort + "is not available on this processor"},
      {IoBase, {Step::DirectIo, EPERM}, "direct I/O at 0xd010 " + refused},
      {IoBase, {Step::DirectIo, EACCES}, "direct I/O at 0xd010 " + refused},
      {IoBase, {Step::DirectIo, EINVAL}, "direct I/O at 0xd010 failed: " + Reason(EINVAL)},
      {IoBase,
       {Step::NoDirectIo, 0},
       "direct I/O at 0xd010 is not available on this processor: name the port's ppdev device "
       "instead, such as -P /dev/parport0"},
  };
  for (const FailureCase& c : cases) {
    EXPECT_EQ(PortFailureText(c.choice, c.failure), c.line)
        << c.choice.device << " " << c.choice.ioBase << " " << static_cast<int>(c.failure.step)
        << " " << c.failure.error;
  }
}

}  // namespace
}  // namespace isp84
