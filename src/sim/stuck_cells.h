#pragma once

#include <cstdint>
#include <map>

#include "hexfile/chip_image.h"

namespace isp84 {

// Cells that always read one value: no write and no erase changes them.
class StuckCells {
 public:
  // Word address (as the chip image names cells) -> value; other addresses
  // are no cells of the part and are left out.
  StuckCells(const Part& part, const std::map<int32_t, uint16_t>& values);

  bool Contains(ChipCell cell) const {
    return !values_.empty() && values_.contains(WordAddressOf(part_, cell));
  }
  // Gives each stuck cell its value.
  void ApplyTo(ChipContents& chip) const;

 private:
  const Part& part_;
  std::map<int32_t, uint16_t> values_;
};

}  // namespace isp84
