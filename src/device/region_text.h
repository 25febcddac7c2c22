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

// Ends that line for a word the chip does not hold, with the bell and what
// the chip read: " ! NOT VERIFIED, Device = 0000".
void ShowNotVerified(Console& console, int32_t held);

}  // namespace isp84
