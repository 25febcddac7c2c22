#pragma once

#include <string_view>

#include "hexfile/chip_image.h"

namespace isp84::testing {

// Whether the chip holds every word of the object file as a whole
// programming run leaves it: each cell on the bits a read of it shows (all
// it holds, but for the ID locations, whose nibble (the first one's byte) is
// their value); the configuration word on its implemented bits, its
// protection bits all clear when the file's word asks for protection, else
// all set.
bool ChipHoldsFile(const ChipContents& chip, std::string_view file);

// The chip with every word of the file written as a programming run leaves
// it, where the part has a cell for it.
ChipContents ChipWithFile(ChipContents chip, std::string_view file);

}  // namespace isp84::testing
