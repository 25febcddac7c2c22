#pragma once

#include "chip/part.h"
#include "hexfile/object_checksum.h"
#include "platform/console.h"

namespace isp84 {

// Whether the file can be meant for the part, before anything is written.
// On a part that implements every configuration bit, a configuration word
// whose protection bits are not all equal (no file for these parts has one,
// and the data sheet leaves that state undefined) or a word beyond the
// program memory shows a file for another part, whose configuration bits
// would fall on protection bits. False, with one line that names what does
// not fit, when the run must not go on. A part with unimplemented
// configuration bits takes any file: its words outside the map are skipped
// as the passes meet them.
bool FileFits(const ObjectFileSummary& file, const Part& part, Console& console);

}  // namespace isp84
