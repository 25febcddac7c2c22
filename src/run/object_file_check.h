#pragma once

#include <optional>
#include <string>

#include "chip/part.h"
#include "hexfile/object_checksum.h"
#include "hexfile/object_file_reader.h"
#include "platform/console.h"
#include "platform/object_file.h"
#include "run/run_report.h"

namespace isp84 {

// Opens the object file, shows its name, date and checksum, and notes the
// file and its checksum in report. The checksum sums the part's program
// memory, so with no part named it waits for the chip's part when the figure
// hangs on it (a word at or above 0x400 that a larger part sums); where every
// part's figure is the same it stands with the file. Its summary, or
// nothing, with the reason printed and in the report, when the run cannot
// go on.
std::optional<ObjectFileSummary> CheckObjectFile(const std::string& argument, ObjectFile& file,
                                                 ObjectFileReader& reader, const Part* named,
                                                 Console& console, RunReport& report);
// Once the part is known: the checksum line that CheckObjectFile left to it.
void ShowChecksumLeftToPart(const ObjectFileSummary& summary, const Part* named, const Part& part,
                            Console& console, RunReport& report);

}  // namespace isp84
