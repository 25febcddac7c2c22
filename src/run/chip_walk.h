#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "hexfile/chip_image.h"
#include "link/device_commands.h"

namespace isp84 {

// What one walk over the chip read.
struct ChipWalk {
  ChipContents chip;
  uint16_t deviceId;

  bool operator==(const ChipWalk&) const = default;
};

// Shows the cell a walk is about to read.
using WalkProgress = std::function<void(Region region, int32_t wordAddress)>;
// The progress of a walk that shows nothing.
inline void NoProgress(Region, int32_t) {}

// The cells a reading is asked for.
using CellChoice = std::function<bool(ChipCell cell)>;
inline bool EveryCell(ChipCell) {
  return true;
}

// Reads every cell from a fresh programming-mode entry: program memory and
// EE data in one walk of the address counter (EE data decodes only the
// counter's low bits), then the configuration space twice, each time from
// its own load. Empty when the walk's closing reads show that the chip was
// not where the walk counted it, or no longer answered in frame.
std::optional<ChipWalk> WalkChip(DeviceCommands& device, const Part& part,
                                 const WalkProgress& progress);

// The cells chosen read again from a fresh entry, with the first cells and
// their closing reads as a walk over reference reads them, and the
// configuration rows: reference with those cells as read now. Empty as for
// WalkChip.
std::optional<ChipWalk> RereadCells(DeviceCommands& device, const ChipWalk& reference,
                                    const CellChoice& chosen);

// The EE data alone, read once from address 0, with no check of its
// position: for a choice that a misread cannot make unsafe.
std::vector<uint16_t> ReadEepromDataOnce(DeviceCommands& device, const Part& part);

// Reads program memory, the ID locations and the configuration word once,
// from address 0, up to the first word that differs from wanted: true when
// none does. No check of its position either.
bool HoldsProgramAndConfiguration(DeviceCommands& device, const ChipContents& wanted);

}  // namespace isp84
