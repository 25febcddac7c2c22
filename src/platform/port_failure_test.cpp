#include "platform/port_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace isp84 {
namespace {

using Step = PortFailure::Step;

struct FailureCase {
  PortFailure failure;
  std::string line;
};

TEST(PortFailureText, NamesWhatWasTriedAndWhatWouldFixIt) {
  const std::string noPort = "no parallel port: /dev/parport0 is missing, and direct I/O at 0x378 ";
  const FailureCase cases[] = {
      {{Step::OpenDevice, EACCES},
       "no permission for /dev/parport0: add yourself to the lp group and log in again"},
      {{Step::OpenDevice, EPERM},
       "no permission for /dev/parport0: add yourself to the lp group and log in again"},
      {{Step::OpenDevice, ENXIO},
       "no parallel port behind /dev/parport0: " + std::string(std::strerror(ENXIO)) +
           " (is the ppdev module loaded?)"},
      {{Step::OpenDevice, EIO}, "cannot open /dev/parport0: " + std::string(std::strerror(EIO))},
      {{Step::Claim, EBUSY},
       "/dev/parport0 is busy: another program or driver (such as lp) holds the port"},
      {{Step::Claim, ENXIO},
       "/dev/parport0 is busy: another program or driver (such as lp) holds the port"},
      {{Step::Claim, EINVAL}, "cannot claim /dev/parport0: " + std::string(std::strerror(EINVAL))},
      {{Step::DirectIo, EPERM}, noPort + "was refused: it needs CAP_SYS_RAWIO (run as root)"},
      {{Step::DirectIo, ENOSYS},
       noPort + "is not available in this kernel (ioperm: " + std::strerror(ENOSYS) + ")"},
      {{Step::DirectIo, EINVAL}, noPort + "failed: " + std::strerror(EINVAL)},
      {{Step::NoDirectIo, 0}, noPort + "is not available on this processor"},
  };
  for (const FailureCase& c : cases) {
    EXPECT_EQ(PortFailureText(c.failure), c.line)
        << static_cast<int>(c.failure.step) << " " << c.failure.error;
  }
}

}  // namespace
}  // namespace isp84
