#include "sim/stuck_cells.h"

namespace isp84 {

StuckCells::StuckCells(const Part& part, const std::map<int32_t, uint16_t>& values) : part_(part) {
  for (const auto& [address, value] : values) {
    if (ChipCellAt(part, address)) values_.emplace(address, value);
  }
}

void StuckCells::ApplyTo(ChipContents& chip) const {
  for (const auto& [address, value] : values_) SetCell(chip, *ChipCellAt(part_, address), value);
}

}  // namespace isp84
