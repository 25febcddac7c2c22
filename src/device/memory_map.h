#pragma once

#include <cstdint>
#include <string_view>

namespace isp84 {

enum class Region { ProgramMemory, IdLocation, ConfigWord, EepromData, Illegal };

inline constexpr int32_t ConfigWordAddress = 0x2007;

Region RegionOf(int32_t wordAddress);
// The region's name in the progress line.
std::string_view RegionText(Region region);
// The bits of a read that the cell at wordAddress holds.
int32_t MaskedRead(int32_t wordAddress, int32_t value);

}  // namespace isp84
