#pragma once

#include <string_view>

#include "chip/part.h"

namespace isp84 {

// The region's name in the progress line.
std::string_view RegionText(Region region);

}  // namespace isp84
