#pragma once

#include <cstdint>
#include <string_view>

namespace isp84 {

// Hexadecimal digits only (either case) to their value; -1 for an empty text
// or any other character.
int32_t HexValue(std::string_view text);

}  // namespace isp84
