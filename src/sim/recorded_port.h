#pragma once

#include <cstdint>

#include "platform/port.h"
#include "sim/circuit_time.h"
#include "sim/vcd_recorder.h"

namespace isp84 {

// A port whose every access also goes into a Value Change Dump, at the
// circuit's time of the access.
template <CircuitTime Time>
class RecordedPort final : public Port {
 public:
  RecordedPort(Port& port, const Time& time, VcdRecorder& recorder)
      : port_(port), time_(time), recorder_(recorder) {}

  void WriteData(uint8_t value) override {
    port_.WriteData(value);
    recorder_.DataWritten(time_.nanoseconds(), value);
  }
  uint8_t ReadStatus() override {
    const uint8_t status = port_.ReadStatus();
    recorder_.StatusRead(time_.nanoseconds(), status);
    return status;
  }

 private:
  Port& port_;
  const Time& time_;
  VcdRecorder& recorder_;
};

}  // namespace isp84
