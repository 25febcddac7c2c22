#include "run/file_cells.h"

#include <algorithm>
#include <optional>

namespace isp84 {

FileCells::FileCells(FileWords& file, WordProgrammer& words, const Part& part)
    : values_(part), kept_(words.KeptCalibration()) {
  for (const MemoryRegion& memory : part.memories) {
    named_[Index(memory.region)].assign(static_cast<std::size_t>(memory.cells), false);
  }
  file.ForEach(
      [&](int32_t address, int32_t data) {
        if (const std::optional<ChipCell> cell = ChipCellAt(part, address)) {
          SetCell(values_, *cell, static_cast<uint16_t>(words.TargetValue(address, data)));
          named_[Index(cell->region)][cell->index] = true;
        }
        return true;
      },
      NoStop);
}

bool FileCells::NamesEvery(Region region) const {
  return std::ranges::all_of(named_[Index(region)], [](bool named) { return named; });
}

ChipContents FileCells::LaidOver(ChipContents chip) const {
  for (const MemoryRegion& memory : chip.part->memories) {
    const auto cells = chip.Cells(memory.region);
    const auto values = values_.Cells(memory.region);
    const std::vector<bool>& named = named_[Index(memory.region)];
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (named[i]) cells[i] = values[i];
    }
  }
  if (kept_) SetCalibration(chip, *kept_);
  return chip;
}

}  // namespace isp84
