#pragma once

#include <cstdint>

#include "hexfile/object_file_reader.h"

namespace isp84 {

// The checksum pass: reads from the reader's position to the end of the file
// or to the first bad record. The 16-bit sum of the words below byte address
// 2048, or -1 for a bad file: one with a bad record, or with no record at all.
int32_t ObjectChecksum(ObjectFileReader& reader);

}  // namespace isp84
