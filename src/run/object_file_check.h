#pragma once

#include <optional>
#include <string>

#include "hexfile/object_checksum.h"
#include "hexfile/object_file_reader.h"
#include "platform/console.h"
#include "platform/object_file.h"

namespace isp84 {

// Opens the object file, shows its name, date and checksum. Its summary, or
// nothing, with the reason printed, when the run cannot go on.
std::optional<ObjectFileSummary> CheckObjectFile(const std::string& argument, ObjectFile& file,
                                                 ObjectFileReader& reader, Console& console);

}  // namespace isp84
