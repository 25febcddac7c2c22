#include "platform/ppdev_port.h"

#include <fcntl.h>
#include <linux/ioctl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/io_failure.h"

namespace isp84 {
namespace {

class PpdevPort final : public Port {
 public:
  PpdevPort(int fd, std::string device) : fd_(fd), device_(std::move(device)) {}
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;
  ~PpdevPort() override {
    ioctl(fd_, PPRELEASE);
    close(fd_);
  }

  void WriteData(uint8_t value) override {
    if (ioctl(fd_, PPWDATA, &value) != 0) {
      FailIo("cannot write to " + device_, errno);
    }
  }
  uint8_t ReadStatus() override {
    uint8_t status = 0;
    if (ioctl(fd_, PPRSTATUS, &status) != 0) {
      FailIo("cannot read from " + device_, errno);
    }
    return status;
  }

 private:
  int fd_;
  std::string device_;  // for the failure reports
};

}  // namespace

std::unique_ptr<Port> OpenPpdevPort(const std::string& device, PortFailure& failure) {
  const int fd = open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    failure = {PortFailure::Step::OpenDevice, errno};
    return nullptr;
  }
  // Exclusive must come before the claim; with it, the claim fails while
  // another driver (lp) or program has the port, and holds off any later one.
  if (ioctl(fd, PPEXCL) != 0 || ioctl(fd, PPCLAIM) != 0) {
    failure = {PortFailure::Step::Claim, errno};
    close(fd);
    return nullptr;
  }
  return std::make_unique<PpdevPort>(fd, device);
}

}  // namespace isp84
