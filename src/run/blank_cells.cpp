#include "run/blank_cells.h"

namespace isp84 {

std::vector<CellNotBlank> CellsNotBlank(const ChipContents& chip) {
  const ChipContents blank = BlankLike(chip);
  std::vector<CellNotBlank> notBlank;
  for (const MemoryRegion& memory : chip.part->memories) {
    const auto cells = chip.Cells(memory.region);
    const auto blanks = blank.Cells(memory.region);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] == blanks[i]) continue;
      notBlank.push_back({memory.region, memory.first + static_cast<int32_t>(i), cells[i]});
    }
  }
  return notBlank;
}

}  // namespace isp84
