#pragma once

#include <string>

#include "hexfile/chip_image.h"

namespace isp84 {

// Reads the chip image at path into chip, a chip of the part it already is.
// A missing file is a new, blank chip.
bool LoadChipImage(const std::string& path, ChipContents& chip, std::string& error);

// Writes the image so that path holds either the old image or the whole new
// one, whatever happens: a temporary file beside it, flushed to the disk,
// then renamed over it.
bool SaveChipImage(const std::string& path, const ChipContents& chip, std::string& error);

}  // namespace isp84
