#pragma once

#include <string>

#include "platform/file_writer.h"
#include "run/platform.h"

namespace isp84 {

// One whole run of the reader: every cell of the chip into the chip image
// file at path, which is written only once the chip has been read whole and
// replaces a file of that name only when overwrite allows it. Returns the
// exit code.
int RunChipReader(const Platform& platform, const std::string& path, Overwrite overwrite);

}  // namespace isp84
