#include "hexfile/hex_value.h"

#include <limits>

namespace isp84 {

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int32_t HexValue(std::string_view text) {
  if (text.empty()) return -1;
  int32_t value = 0;
  for (const char c : text) {
    const int digit = DigitValue(c);
    if (digit < 0) return -1;
    // Callers read two or four digits; a longer number that would not fit
    // counts as no number rather than overflowing.
    if (value > (std::numeric_limits<int32_t>::max() >> 4)) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace isp84
