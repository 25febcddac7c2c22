#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace isp84 {

// The number of nominal milliseconds of platform delay that fill one
// hundredth of a second: about 10 for a delay that lasts its nominal time.
// A clock whose hundredths stop moving for a second gives the nominal 10.
int32_t CalibrateDelay(Clock& clock);

}  // namespace isp84
