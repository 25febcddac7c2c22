#pragma once

#include <string>

#include "chip/part.h"
#include "link/device_commands.h"
#include "platform/console.h"
#include "run/programmer.h"
#include "run/request.h"

namespace isp84 {

// The part a run works on: the one the user named, or with none named the
// one the chip shows by its device ID, else the PIC16C84. Null, with one
// line saying what was read and what to do in problem, when what the chip
// shows contradicts it.
const Part* RecognisePart(const Part* named, const ChipIdentity& chip, std::string& problem);

// The line that names a part other than the PIC16C84 ("Device type:  ..."),
// with the revision where its ID shows one; empty for the PIC16C84.
std::string DeviceTypeLine(const Part& part, const ChipIdentity& chip);

// Reads the chip's device ID and configuration word with the named part's
// entry and waits, else the PIC16C84's, leaving it running. With the VDD
// switch and no part named, a chip that answers nothing so may be one set to
// run its own program with MCLR off, which only a Vpp-first entry reaches:
// each Vpp-first part's entry is then tried, and the first reading that
// shows a device ID is taken.
ChipIdentity ReadChipIdentity(DeviceCommands& device, const Request& request);

// What the chip in the socket shows, and the part the run takes it for.
struct PartInSocket {
  const Part* part;  // null: the chip contradicts the part named
  ChipIdentity chip;
};

// Reads the chip's device ID and configuration word, leaving it running, and
// prints the device type line, or the line saying why the run cannot go on.
// The read takes the named part's entry and waits, else the PIC16C84's; the
// run then takes those of the part recognised.
PartInSocket ReadPartInSocket(DeviceCommands& device, Console& console, const Request& request);
// The same, noting in report what the chip showed and the part taken.
PartInSocket ReadPartInSocket(Programmer& programmer, const Request& request);

}  // namespace isp84
