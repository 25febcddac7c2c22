#pragma once

#include <cstdint>
#include <string>

#include "platform/object_file.h"

namespace isp84 {

// Fixed-width text for the console; hexadecimal letters are upper case.
char HexDigit(int16_t value);                    // 16 and above give X
std::string HexByteText(int16_t value);          // two digits
std::string HexWordText(int32_t value);          // four digits of the low 16 bits
std::string FileDateText(const FileDate& date);  // 07/01/98 @ 16:45

}  // namespace isp84
