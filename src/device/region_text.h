#pragma once

#include <cstdint>
#include <string_view>

#include "chip/part.h"
#include "platform/console.h"

namespace isp84 {

// The region's name in the progress line.
std::string_view RegionText(Region region);

// Starts the progress line of a word: "Program memory Addr: 0005 := 2805".
void ShowWordLine(Console& console, Region region, int32_t wordAddress, int32_t value);

}  // namespace isp84
