#pragma once

#include <cstdint>
#include <string_view>

#include "chip/part.h"

namespace isp84 {

// The code checksum on the part of object-file text held in memory, by the
// same pass that sums an object file on disk; -1 for a bad file.
int32_t TextChecksum(std::string_view text, const Part& part);

}  // namespace isp84
