#pragma once

#include "platform/run_end.h"

namespace isp84 {

inline constexpr int Success = 0;
inline constexpr int Failure = 1;
// Every cell reads blank and no device ID answered: a blank chip, or none.
inline constexpr int BlankOrEmpty = 3;

// Runs a whole run; a RunEnd thrown anywhere in it gives the exit code.
template <typename Run>
int ExitCodeOf(Run&& run) {
  try {
    return run();
  } catch (const RunEnd& end) {
    return end.exitCode;
  }
}

}  // namespace isp84
