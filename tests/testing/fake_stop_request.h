#pragma once

#include "platform/stop_request.h"

namespace isp84::testing {

// A stop request that holds the signal the test gives it; 0 until then.
class FakeStopRequest final : public StopRequest {
 public:
  int SignalReceived() override { return signal; }

  int signal = 0;
};

}  // namespace isp84::testing
