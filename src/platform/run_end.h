#pragma once

namespace isp84 {

// Ends a run early with its exit code. Thrown where the run cannot go on
// (a stopped oscillator, a failed console or file operation) and caught only
// by the run driver, so that a whole run stays one call returning its code.
struct RunEnd {
  int exitCode;
};

}  // namespace isp84
