#include "sim/stuck_cells.h"

namespace isp84 {

StuckCells::StuckCells(const std::map<int32_t, uint16_t>& values) : values_(values) {
  for (const auto& [address, value] : values_) {
    if (const auto cell = ChipCellAt(address)) {
      stuck_[Slot(*cell)] = true;
    }
  }
}

void StuckCells::ApplyTo(ChipContents& chip) const {
  for (const auto& [address, value] : values_) {
    if (const auto cell = ChipCellAt(address)) {
      SetCell(chip, *cell, value);
    }
  }
}

}  // namespace isp84
