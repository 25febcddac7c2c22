#pragma once

#include <string_view>

namespace isp84 {

// The platform's input/output failure report: one line on standard error
// naming what failed and why, then the run ends with the error's number.
[[noreturn]] void FailIo(std::string_view what, int error);

}  // namespace isp84
