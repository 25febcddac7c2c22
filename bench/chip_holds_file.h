#pragma once

#include <string_view>

#include "hexfile/chip_image.h"

namespace isp84::bench {

// Whether the chip holds every word of the object file as a programming run
// leaves it: each cell on the bits a read of it shows (all it holds, but for
// the ID locations, whose nibble (the first one's byte) is their value); the
// configuration word on its implemented bits, with the protection bits set
// as the programming pass writes them.
bool ChipHoldsFile(const ChipContents& chip, std::string_view file);

}  // namespace isp84::bench
