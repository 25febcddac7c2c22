#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/stop_request.h"

namespace isp84 {

// The number of nominal milliseconds of platform delay that fill one
// hundredth of a second: about 10 for a delay that lasts its nominal time.
// A clock whose hundredths stop moving for a second gives the nominal 10.
// Stops the run after any of its delays when asked to: nothing waits on them.
int32_t CalibrateDelay(Clock& clock, StopRequest& stop);

}  // namespace isp84
