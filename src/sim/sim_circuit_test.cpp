#include "sim/sim_circuit.h"

#include <gtest/gtest.h>

namespace isp84 {
namespace {

struct LineCase {
  uint8_t data;
  bool lineHigh;
  friend void PrintTo(const LineCase& c, std::ostream* out) { *out << static_cast<int>(c.data); }
};

class SimCircuitDataLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SimCircuitDataLine, StatusShowsTheDataLine) {
  SimClock clock;
  const Oscillator oscillator(OscillatorMode{OscillatorMode::Kind::Low});
  SimCircuit circuit(clock, oscillator, nullptr);
  circuit.WriteData(GetParam().data);
  EXPECT_EQ(circuit.ReadStatus(), GetParam().lineHigh ? DataLineStatus : 0);
}

// Bit 2 clear: the PC drives bit 0 onto the line; set: the pull-up holds it high.
INSTANTIATE_TEST_SUITE_P(PortValues, SimCircuitDataLine,
                         ::testing::Values(LineCase{0xC8, false}, LineCase{0xC9, true},
                                           LineCase{0xCA, false}, LineCase{0xCB, true},
                                           LineCase{0xD0, false}, LineCase{0xCC, true},
                                           LineCase{0xCE, true}, LineCase{0xE4, true}));

TEST(SimCircuit, StatusShowsTheOscillatorAndEveryAccessCostsAMicrosecond) {
  SimClock clock;
  const Oscillator oscillator(OscillatorMode{});
  SimCircuit circuit(clock, oscillator, nullptr);
  circuit.WriteData(0xC8);             // at 1 us
  EXPECT_EQ(circuit.ReadStatus(), 0);  // at 2 us, in the first half-period
  clock.Advance(500);
  // At 3.5 us, in the second half-period.
  EXPECT_EQ(circuit.ReadStatus(), OscillatorStatus);
  EXPECT_EQ(clock.nanoseconds(), 3'500);
}

}  // namespace
}  // namespace isp84
