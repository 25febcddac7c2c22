#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace isp84 {

inline constexpr const char* DefaultPpdevDevice = "/dev/parport0";
// The first parallel port's registers start here.
inline constexpr uint16_t DefaultIoBase = 0x378;
// Data, status and control: a port's registers take three I/O addresses.
inline constexpr unsigned PortRegisterCount = 3;

// The parallel port a run is to use, as -P names it.
struct PortChoice {
  enum class Kind {
    Default,   // the device, or where it is missing direct I/O at the base
    Ppdev,     // the device alone
    DirectIo,  // direct I/O at the base alone
  };
  Kind kind = Kind::Default;
  std::string device = DefaultPpdevDevice;
  uint16_t ioBase = DefaultIoBase;
};

// Empty text is the default; 0x (or 0X) and hexadecimal digits an I/O base;
// anything else a ppdev device's path. Nothing, with why, when the number
// after 0x is malformed, names the system board's addresses (below 0x100) or
// puts the port's registers past the last I/O address.
std::optional<PortChoice> ParsePortChoice(std::string_view text, std::string& error);

// An I/O address as the user writes it: 0x378.
std::string IoAddressText(unsigned address);

// The port opened, as --check shows it.
std::string PpdevPortName(const std::string& device);
std::string DirectIoPortName(uint16_t base);

}  // namespace isp84
