#pragma once

#include <string_view>

namespace isp84::fuzz {

// The object file reader on arbitrary bytes: the checksum pass, then every
// line through the record rules as the passes read them. Throws FuzzFinding
// when the two disagree or a line breaks the reader's promises.
void FuzzObjectFile(std::string_view bytes);

}  // namespace isp84::fuzz
