#include "sim/oscillator.h"

#include <limits>

#include "sim/sim_clock.h"

namespace isp84 {

namespace {

int64_t RunsUntil(const OscillatorMode& mode) {
  switch (mode.kind) {
    case OscillatorMode::Kind::Ok:
      return std::numeric_limits<int64_t>::max();
    case OscillatorMode::Kind::Stop:
      return mode.stopAfterMilliseconds * NanosecondsPerMillisecond;
    case OscillatorMode::Kind::High:
    case OscillatorMode::Kind::Low:
      break;
  }
  return 0;
}

}  // namespace

Oscillator::Oscillator(const OscillatorMode& mode)
    : runsUntil_(RunsUntil(mode)),
      frozenLevel_(mode.kind == OscillatorMode::Kind::High ||
                   (mode.kind == OscillatorMode::Kind::Stop && RunningLevel(runsUntil_))) {}

}  // namespace isp84
