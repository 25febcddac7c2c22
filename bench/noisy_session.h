#pragma once

#include <cstdint>

#include "sim/sim_settings.h"
#include "chip/part.h"

namespace isp84::bench {

struct NoisySessionOutcome {
  int exitCode;
  int64_t faults;  // injected by the noise
  bool chipHoldsFile;
};

// The full chip file programmed from blank and verified on a chip of the
// part, named in the request, through a cable with the noise given.
NoisySessionOutcome RunNoisySession(const Part& part, const NoiseRates& noise);

}  // namespace isp84::bench
