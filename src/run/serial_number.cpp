#include "run/serial_number.h"

#include "device/region_text.h"
#include "text/format.h"

namespace isp84 {
namespace {

constexpr uint16_t Retlw = 0x3400;

uint64_t SymbolBase(SerialFormat format) {
  switch (format) {
    case SerialFormat::Decimal:
      return 10;
    case SerialFormat::Hex:
      return 16;
    case SerialFormat::Binary:
      break;
  }
  return 256;
}

uint16_t SymbolCell(Region region, SerialFormat format, uint64_t digit) {
  const auto value = static_cast<uint16_t>(digit);
  if (region == Region::IdLocation || format == SerialFormat::Binary) {
    return region == Region::ProgramMemory ? Retlw | value : value;
  }
  const char character = "0123456789ABCDEF"[digit];
  const auto ascii = static_cast<uint16_t>(character);
  return region == Region::ProgramMemory ? Retlw | ascii : ascii;
}

}  // namespace

SerialWords SerialNumberWords(const Part& part, const SerialChoice& serial, uint64_t number) {
  const int32_t first = *serial.address;
  const Region region = part.RegionOf(first);
  const int32_t last = first + serial.width - 1;
  if (region != Region::ProgramMemory && region != Region::IdLocation &&
      region != Region::EepromData) {
    return {{},
            "the serial number's address " + HexWordText(first) +
                " is in no program memory, ID locations or EE data of this part"};
  }
  if (part.RegionOf(last) != region) {
    return {{},
            "the serial number's " + std::to_string(serial.width) + " cells from " +
                HexWordText(first) + " run past the " + std::string(RegionText(region))};
  }
  if (region == Region::IdLocation && serial.format == SerialFormat::Binary) {
    return {{}, "the ID locations take a serial number as digits, not bytes"};
  }
  const uint64_t base = SymbolBase(serial.format);
  SerialWords result;
  uint64_t rest = number;
  for (int32_t address = last; address >= first; --address) {
    result.words[address] = SymbolCell(region, serial.format, rest % base);
    rest /= base;
  }
  if (rest != 0) {
    return {{},
            "serial number " + std::to_string(number) + " has more than " +
                std::to_string(serial.width) + " digits"};
  }
  return result;
}

}  // namespace isp84
