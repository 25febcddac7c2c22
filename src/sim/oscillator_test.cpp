#include "sim/oscillator.h"

#include <gtest/gtest.h>

#include "sim/sim_circuit.h"
#include "sim/sim_clock.h"

namespace isp84 {
namespace {

using Kind = OscillatorMode::Kind;

struct LevelCase {
  OscillatorMode mode;
  int64_t nanoseconds;
  bool high;
  friend void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << "kind " << static_cast<int>(c.mode.kind) << " stop " << c.mode.stopAfterMilliseconds
         << " ms at " << c.nanoseconds << " ns";
  }
};

class OscillatorLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(OscillatorLevel, IsHighInOddHalfPeriodsWhileItRuns) {
  const LevelCase& c = GetParam();
  EXPECT_EQ(Oscillator(c.mode).High(c.nanoseconds), c.high);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OscillatorLevel,
    ::testing::Values(LevelCase{{Kind::Ok}, 0, false}, LevelCase{{Kind::Ok}, 2'499, false},
                      LevelCase{{Kind::Ok}, 2'500, true}, LevelCase{{Kind::Ok}, 4'999, true},
                      LevelCase{{Kind::Ok}, 5'000, false}, LevelCase{{Kind::High}, 0, true},
                      LevelCase{{Kind::High}, 5'000, true}, LevelCase{{Kind::Low}, 2'500, false},
                      LevelCase{{Kind::Stop, 0}, 2'500, false},
                      // 1 ms is 200 whole periods: the level when it stops is low.
                      LevelCase{{Kind::Stop, 1}, 999'999, true},
                      LevelCase{{Kind::Stop, 1}, 1'002'500, false}));

// As the programmer checks the oscillator: 100 samples about 1 ms apart.
int LowSamples(const OscillatorMode& mode) {
  SimClock clock;
  const Oscillator oscillator(mode);
  SimCircuit circuit(clock, oscillator, nullptr);
  int low = 0;
  for (int sample = 0; sample < 100; ++sample) {
    clock.Delay(std::chrono::milliseconds(1));
    low += (circuit.ReadStatus() & OscillatorStatus) == 0;
  }
  return low;
}

TEST(Oscillator, CheckSamplesSeeARunningOscillatorAtManyPhases) {
  const int low = LowSamples({Kind::Ok});
  EXPECT_GE(low, 20);
  EXPECT_LE(low, 80);
}

TEST(Oscillator, CheckSamplesSeeAStuckOrStoppedOscillatorStuck) {
  EXPECT_EQ(LowSamples({Kind::High}), 0);
  EXPECT_EQ(LowSamples({Kind::Low}), 100);
  EXPECT_EQ(LowSamples({Kind::Stop, 0}), 100);
}

}  // namespace
}  // namespace isp84
