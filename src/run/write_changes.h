#pragma once

#include <algorithm>
#include <cstdint>

#include "device/word_programmer.h"
#include "hexfile/chip_image.h"
#include "link/device_commands.h"
#include "platform/console.h"

namespace isp84 {

// What the chip holds before the writes, as far as they need to know, and
// what it should hold after them.
struct Layered {
  ChipContents chip;
  ChipContents wanted;
};

// Calls changed(first, words) for each row of the part's rows, and each
// configuration word and EE byte, where wanted differs from chip, in
// address order.
template <typename Changed>
void ForEachChangedRow(const Layered& layered, const Changed& changed) {
  for (const MemoryRegion& memory : layered.chip.part->memories) {
    const auto chip = layered.chip.Cells(memory.region);
    const auto wanted = layered.wanted.Cells(memory.region);
    const auto rowWords = static_cast<std::size_t>(layered.chip.part->RowWordsOf(memory.region));
    for (std::size_t first = 0; first < wanted.size(); first += rowWords) {
      const std::size_t words = std::min(rowWords, wanted.size() - first);
      if (!std::ranges::equal(chip.subspan(first, words), wanted.subspan(first, words))) {
        changed(ChipCell{memory.region, first}, words);
      }
    }
  }
}

// Writes every row of the part's rows, and every configuration word and EE
// byte, where wanted differs from chip, each showing its progress line and
// counted for its region. Returns how many it wrote.
int32_t WriteChanges(DeviceCommands& device, const Part& part, Console& console,
                     const Layered& layered, WordProgrammer& words);

}  // namespace isp84
