#pragma once

#include <gmock/gmock.h>

#include "platform/stop_request.h"

namespace isp84::testing {

// Matches a callable that ends the run on a stop request for the signal.
inline auto StopsWith(int signal) {
  return ::testing::Throws<StopRequested>(::testing::Field(&StopRequested::signal, signal));
}

}  // namespace isp84::testing
