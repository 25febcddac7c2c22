#include "sim/wall_clock.h"

#include <gtest/gtest.h>

#include "sim/sim_circuit.h"
#include "sim/sim_clock.h"

namespace isp84 {
namespace {

TEST(WallClock, StartsAtZeroAndDelaysReallySleep) {
  WallClock clock;
  const int64_t start = clock.nanoseconds();
  EXPECT_GE(start, 0);
  EXPECT_LT(start, 1'000 * NanosecondsPerMillisecond);
  clock.Delay(std::chrono::milliseconds(20));
  EXPECT_GE(clock.PortAccess() - start, 20 * NanosecondsPerMillisecond);
}

TEST(WallClock, ACircuitOnItSeesTheOscillatorRun) {
  WallClock clock;
  const Oscillator oscillator(OscillatorMode{});
  WallClockCircuit circuit(clock, oscillator, nullptr);
  bool seen[2] = {false, false};
  // Both levels, within its first periods or, on a busy machine, later ones.
  const int64_t end = clock.nanoseconds() + 100 * NanosecondsPerMillisecond;
  while (clock.nanoseconds() < end && !(seen[0] && seen[1])) {
    seen[(circuit.ReadStatus() & OscillatorStatus) != 0] = true;
  }
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[1]);
}

}  // namespace
}  // namespace isp84
