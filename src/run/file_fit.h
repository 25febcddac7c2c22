#pragma once

#include "chip/part.h"
#include "hexfile/object_checksum.h"
#include "hexfile/object_file_reader.h"
#include "platform/console.h"

namespace isp84 {

// Whether the file can be meant for the part, before anything is written:
// a pass over the file. On a part that refuses words outside its map, a
// word that no cell takes, unless blank (3FFF, or FF in EE data), shows a
// file for another part, and so does, on a part that implements every
// configuration bit, a configuration word whose protection bits are not
// all equal (no file for these parts has one, and the data sheet leaves
// that state undefined). False, with one line that names what does not fit
// and the part the file is likely for, when the run must not go on; true,
// with one line saying how many blank words are left out, where any are.
// The PIC16C84 takes any file: its passes show and skip what it has no cell for.
bool FileFits(ObjectFileReader& reader, const ObjectFileSummary& file, const Part& part,
              Console& console);

}  // namespace isp84
