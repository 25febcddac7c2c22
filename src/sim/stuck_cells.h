#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <tuple>

#include "hexfile/chip_image.h"

namespace isp84 {

// Cells that always read one value: no write and no erase changes them.
class StuckCells {
 public:
  // Word address (as the chip image names cells) -> value; other addresses are not cells.
  explicit StuckCells(const std::map<int32_t, uint16_t>& values);

  bool Contains(ChipCell cell) const { return stuck_[Slot(cell)]; }
  // Gives each stuck cell its value.
  void ApplyTo(ChipContents& chip) const;

 private:
  static constexpr std::size_t ProgramCells = std::tuple_size_v<decltype(ChipContents::program)>;
  static constexpr std::size_t IdCells = std::tuple_size_v<decltype(ChipContents::ids)>;
  static constexpr std::size_t EepromCells = std::tuple_size_v<decltype(ChipContents::eeprom)>;
  static constexpr std::array<std::size_t, 4> FirstSlot{0, ProgramCells, ProgramCells + IdCells,
                                                        ProgramCells + IdCells + 1};

  static std::size_t Slot(ChipCell cell) {
    return FirstSlot[static_cast<std::size_t>(cell.memory)] + cell.index;
  }

  std::map<int32_t, uint16_t> values_;
  std::array<bool, FirstSlot.back() + EepromCells> stuck_{};
};

}  // namespace isp84
