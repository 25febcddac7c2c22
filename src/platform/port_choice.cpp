#include "platform/port_choice.h"

#include <charconv>
#include <cstdio>

namespace isp84 {
namespace {

constexpr unsigned LastIoAddress = 0xFFFF;
constexpr unsigned LastIoBase = LastIoAddress + 1 - PortRegisterCount;
// Below this lie the system board's own devices (interrupt and DMA
// controllers, timer, keyboard, clock): never a parallel port.
constexpr unsigned FirstIoBase = 0x100;

bool IsIoBase(std::string_view text) {
  return text.starts_with("0x") || text.starts_with("0X");
}

}  // namespace

std::optional<PortChoice> ParsePortChoice(std::string_view text, std::string& error) {
  PortChoice choice;
  if (text.empty()) return choice;
  if (!IsIoBase(text)) {
    choice.kind = PortChoice::Kind::Ppdev;
    choice.device = std::string(text);
    return choice;
  }
  const std::string_view digits = text.substr(2);
  unsigned long base = 0;
  const auto [end, status] =
      std::from_chars(digits.data(), digits.data() + digits.size(), base, 16);
  const std::string bad = "bad port '" + std::string(text) + "': ";
  if (digits.empty() || end != digits.data() + digits.size()) {
    error =
        bad + "an I/O base is hexadecimal digits after 0x, such as " + IoAddressText(DefaultIoBase);
    return std::nullopt;
  }
  if (status == std::errc::result_out_of_range || base > LastIoBase) {
    error = bad + "an I/O base goes up to " + IoAddressText(LastIoBase) +
            ", as the port's three registers end by " + IoAddressText(LastIoAddress);
    return std::nullopt;
  }
  if (base < FirstIoBase) {
    error = bad + "I/O addresses below " + IoAddressText(FirstIoBase) +
            " belong to the system board, not to a parallel port";
    return std::nullopt;
  }
  choice.kind = PortChoice::Kind::DirectIo;
  choice.ioBase = static_cast<uint16_t>(base);
  return choice;
}

std::string IoAddressText(unsigned address) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", address);
  return text;
}

std::string PpdevPortName(const std::string& device) {
  return device + " (ppdev)";
}

std::string DirectIoPortName(uint16_t base) {
  return IoAddressText(base) + " (direct I/O)";
}

}  // namespace isp84
