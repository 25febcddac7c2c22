#include "text/format.h"

namespace isp84 {

namespace {

// Takes an int so that a date field is never narrowed first.
std::string LastTwoDigits(int value) {
  std::string text = std::to_string(value);
  text.insert(text.begin(), '0');
  return text.substr(text.size() - 2);
}

}  // namespace

char HexDigit(int16_t value) {
  if (value >= 0 && value <= 9) return static_cast<char>('0' + value);
  if (value >= 10 && value <= 15) return static_cast<char>('A' + (value - 10));
  return 'X';
}

std::string HexByteText(int16_t value) {
  return {HexDigit(static_cast<int16_t>(value / 16)), HexDigit(static_cast<int16_t>(value % 16))};
}

std::string HexWordText(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  std::string text(4, '0');
  for (int i = 0; i < 4; ++i) {
    text[3 - i] = HexDigit(static_cast<int16_t>((bits >> (4 * i)) & 0xF));
  }
  return text;
}

std::string FileDateText(const FileDate& date) {
  return LastTwoDigits(date.day) + "/" + LastTwoDigits(date.month) + "/" +
         LastTwoDigits(date.year) + " @ " + LastTwoDigits(date.hour) + ":" +
         LastTwoDigits(date.minute);
}

}  // namespace isp84
