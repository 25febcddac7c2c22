#include "platform/direct_io_port.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>

#include <cerrno>

#include "platform/port_choice.h"
#endif

namespace isp84 {

#if defined(__x86_64__) || defined(__i386__)

namespace {

constexpr unsigned StatusRegister = 1;  // from the base

class DirectIoPort final : public Port {
 public:
  explicit DirectIoPort(uint16_t base) : base_(base) {}
  DirectIoPort(const DirectIoPort&) = delete;
  DirectIoPort& operator=(const DirectIoPort&) = delete;
  ~DirectIoPort() override { ioperm(base_, PortRegisterCount, 0); }

  void WriteData(uint8_t value) override { outb(value, base_); }
  uint8_t ReadStatus() override { return inb(static_cast<uint16_t>(base_ + StatusRegister)); }

 private:
  uint16_t base_;
};

}  // namespace

std::unique_ptr<Port> OpenDirectIoPort(uint16_t base, PortFailure& failure) {
  if (ioperm(base, PortRegisterCount, 1) != 0) {
    failure = {PortFailure::Step::DirectIo, errno};
    return nullptr;
  }
  return std::make_unique<DirectIoPort>(base);
}

#else

std::unique_ptr<Port> OpenDirectIoPort(uint16_t, PortFailure& failure) {
  failure = {PortFailure::Step::NoDirectIo, 0};
  return nullptr;
}

#endif

}  // namespace isp84
