#pragma once

#include <optional>
#include <string>

#include "hexfile/object_checksum.h"
#include "hexfile/object_file_reader.h"
#include "platform/console.h"
#include "platform/object_file.h"
#include "run/run_report.h"

namespace isp84 {

// Opens the object file, shows its name, date and checksum, and notes the
// file and its checksum in the report. Its summary, or nothing, with the
// reason printed and in the report, when the run cannot go on.
std::optional<ObjectFileSummary> CheckObjectFile(const std::string& argument, ObjectFile& file,
                                                 ObjectFileReader& reader, Console& console,
                                                 RunReport& report);

}  // namespace isp84
