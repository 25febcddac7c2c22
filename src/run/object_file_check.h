#pragma once

#include <string>

#include "hexfile/object_file_reader.h"
#include "platform/console.h"
#include "platform/object_file.h"

namespace isp84 {

// Opens the object file, shows its name, date and checksum. False, with the
// reason printed, when the run cannot go on.
bool CheckObjectFile(const std::string& argument, ObjectFile& file, ObjectFileReader& reader,
                     Console& console);

}  // namespace isp84
