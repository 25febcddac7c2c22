#include "platform/direct_io_port.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>

#include <cerrno>
#endif

namespace isp84 {

#if defined(__x86_64__) || defined(__i386__)

namespace {

constexpr unsigned long RegisterCount = 3;
constexpr uint16_t StatusRegister = DirectIoBase + 1;

class DirectIoPort final : public Port {
 public:
  DirectIoPort() = default;
  DirectIoPort(const DirectIoPort&) = delete;
  DirectIoPort& operator=(const DirectIoPort&) = delete;
  ~DirectIoPort() override { ioperm(DirectIoBase, RegisterCount, 0); }

  void WriteData(uint8_t value) override { outb(value, DirectIoBase); }
  uint8_t ReadStatus() override { return inb(StatusRegister); }
};

}  // namespace

std::unique_ptr<Port> OpenDirectIoPort(PortFailure& failure) {
  if (ioperm(DirectIoBase, RegisterCount, 1) != 0) {
    failure = {PortFailure::Step::DirectIo, errno};
    return nullptr;
  }
  return std::make_unique<DirectIoPort>();
}

#else

std::unique_ptr<Port> OpenDirectIoPort(PortFailure& failure) {
  failure = {PortFailure::Step::NoDirectIo, 0};
  return nullptr;
}

#endif

}  // namespace isp84
