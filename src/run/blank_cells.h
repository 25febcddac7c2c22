#pragma once

#include <vector>

#include "hexfile/chip_image.h"
#include "run/run_report.h"

namespace isp84 {

// The cells that do not read as a blank chip's, in address order; a
// factory calibration is never listed.
std::vector<CellNotBlank> CellsNotBlank(const ChipContents& chip);

}  // namespace isp84
