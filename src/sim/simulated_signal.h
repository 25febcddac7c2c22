#pragma once

#include "platform/stop_request.h"
#include "sim/circuit_time.h"
#include "sim/sim_clock.h"
#include "sim/sim_settings.h"

namespace isp84 {

// A signal that comes at a moment of circuit time, and is then seen at every
// look, as a signal handler's note would be.
template <CircuitTime Time>
class SimulatedSignal final : public StopRequest {
 public:
  SimulatedSignal(const Time& time, SignalAt signal) : time_(time), signal_(signal) {}

  int SignalReceived() override {
    return time_.nanoseconds() >= signal_.milliseconds * NanosecondsPerMillisecond ? signal_.number
                                                                                   : 0;
  }

 private:
  const Time& time_;
  SignalAt signal_;
};

}  // namespace isp84
