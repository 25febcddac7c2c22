#pragma once

#include <string_view>

namespace isp84 {

// Writes all of the text to the descriptor, through interruptions and short
// writes. 0 when it is all written, else the error's number.
int WriteAll(int fd, std::string_view text);

}  // namespace isp84
