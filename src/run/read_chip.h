#pragma once

#include <optional>
#include <string_view>

#include "hexfile/chip_image.h"
#include "link/device_commands.h"
#include "platform/console.h"
#include "run/chip_walk.h"

namespace isp84 {

// The chip as reads from their own programming-mode entries agree on it.
struct ChipReading {
  ChipContents chip;
  // Some cell or the device ID read other than blank: a chip drove the data
  // line. Without that, a blank chip cannot be told from an empty socket.
  bool answered;
  // As the walks read it: a walk out of frame reads the pull-up's 3FFF there too.
  uint16_t deviceId;
};

// Reads the chip until two reads of each judged cell and of the device ID
// agree: a whole walk, then passes over the cells still in doubt, each
// checking its own position at its end; the first walk shows its progress.
// The cells not judged are as the first walk read them. Empty when four
// passes leave a cell in doubt: the link is not reliable. A code-protected
// chip gives zeros for program memory and EE data.
std::optional<ChipReading> ReadChip(DeviceCommands& device, const Part& part,
                                    const WalkProgress& progress,
                                    const CellChoice& judged = EveryCell);
// The same, with first as the first of the walks.
std::optional<ChipReading> ConfirmWalk(DeviceCommands& device, const Part& part,
                                       const ChipWalk& first);

// Shows "Reading <region> Addr: XXXX" on a progress line that is left for
// the caller to replace.
WalkProgress ReadingProgress(Console& console);

// Ends the progress line with the pass's label and says that no two walks
// read the chip alike.
void ReportNeverAlike(Console& console, std::string_view label);

// The lines that say why a chip that reads blank proves nothing, after the
// mode's own first line.
void ExplainBlankOrEmpty(Console& console);

}  // namespace isp84
