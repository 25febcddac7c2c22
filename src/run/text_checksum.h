#pragma once

#include <cstdint>
#include <string_view>

namespace isp84 {

// The code checksum of object-file text held in memory, by the same pass
// that sums an object file on disk; -1 for a bad file.
int32_t TextChecksum(std::string_view text);

}  // namespace isp84
