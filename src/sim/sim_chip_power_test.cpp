#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chip/circuit_lines.h"
#include "sim/sim_chip.h"
#include "testing/chip_bench.h"

namespace isp84 {
namespace {

// A PIC16F628A on a board that switches its VDD on D6, or not.
struct PowerBench {
  PowerBench(const ChipContents& start, bool vddSwitch, CircuitFaults faults = {})
      : chip(start, StuckCells(*start.part, {}), nullptr),
        circuit(clock, oscillator, &chip, faults, {}, nullptr, {}, vddSwitch),
        driver(circuit, clock) {}

  void Write(std::initializer_list<uint8_t> values) {
    for (const uint8_t value : values) {
      driver.Write(value);
      driver.Wait(5);
    }
  }

  SimClock clock;
  Oscillator oscillator{OscillatorMode{}};
  SimChip chip;
  SimCircuit circuit;
  testing::SerialDriver driver;
};

// The internal oscillator with MCLR a port pin (DS41196G Register 3-1, p.17).
ChipContents LockedOut() {
  ChipContents chip(Pic16f628a);
  chip.config = 0x3F18;
  return chip;
}

constexpr std::initializer_list<uint8_t> VddFirst = {RunValue, ResetValue, ResetLowValue,
                                                     ProgramLowValue, IdleValue};
constexpr std::initializer_list<uint8_t> VppFirst = {
    RunValue, ResetValue, PowerOffValue, VppPowerOffValue, ProgramLowValue, IdleValue};

TEST(SwitchedVdd, OnlyVppFirstReachesAChipThatRunsWithMclrOff) {
  struct Case {
    const char* name;
    bool vddSwitch;
    bool lockedOut;
    std::initializer_list<uint8_t> entry;
    int entries;
  };
  const Case cases[] = {
      {"locked out, VDD first", true, true, VddFirst, 0},
      {"locked out, Vpp first", true, true, VppFirst, 1},
      {"blank, Vpp first", true, false, VppFirst, 1},
      {"blank, VDD first", true, false, VddFirst, 1},
      // Without the switch D6 drives nothing: Vpp rises on a powered chip.
      {"locked out, no switch", false, true, VppFirst, 0},
  };
  for (const Case& c : cases) {
    PowerBench bench(c.lockedOut ? LockedOut() : ChipContents(Pic16f628a), c.vddSwitch);
    bench.Write(c.entry);
    EXPECT_EQ(bench.chip.record().programmingEntries, c.entries) << c.name;
    if (c.entries == 1) {
      bench.driver.Command(4);
      EXPECT_EQ(bench.driver.ReadFrame() >> 1 & 0x3FFF, BlankWord) << c.name;
    }
  }
}

TEST(SwitchedVdd, PowerOnWithoutVppRunsAndPowerOffLeavesProgrammingMode) {
  PowerBench bench(LockedOut(), true);
  bench.Write(VppFirst);
  ASSERT_EQ(bench.chip.record().programmingEntries, 1);
  // VDD goes with the chip in programming mode: the chip leaves it and
  // takes no command, and a power-up with MCLR low only runs its program.
  bench.Write({VppPowerOffValue, PowerOffValue, ResetLowValue, ProgramLowValue, IdleValue});
  EXPECT_EQ(bench.chip.record().programmingEntries, 1);
  EXPECT_FALSE(bench.chip.drivesData());
  bench.driver.Load(2, 0x0000);
  EXPECT_EQ(bench.chip.record().commands[2], 0);
}

// DS41204G 3.0 (p.12): a word programmed to run from the internal
// oscillator with MCLR off rules the chip as soon as Vpp goes with VDD still
// up, not at the next power-up; VDD powered down before Vpp keeps it still.
TEST(SwitchedVdd, AWordProgrammedRulesTheChipOnceItLeavesProgrammingMode) {
  struct Case {
    const char* name;
    uint16_t config;
    bool vddSwitch;
    std::initializer_list<uint8_t> leave;
    std::initializer_list<uint8_t> entry;
    int entries;  // programming-mode entries after the one that programmed
  };
  const Case cases[] = {
      {"MCLR off, left to run", 0x3F18, false, {RunValue}, VddFirst, 0},
      {"MCLR off, left in reset", 0x3F18, false, {ResetValue}, VddFirst, 0},
      {"MCLR on, left to run", 0x3F38, false, {RunValue}, VddFirst, 1},
      {"MCLR off, VDD down first", 0x3F18, true, {VppPowerOffValue, PowerOffValue}, VppFirst, 1},
  };
  for (const Case& c : cases) {
    PowerBench bench(ChipContents(Pic16f628a), c.vddSwitch);
    bench.Write(VddFirst);
    bench.driver.Load(0, c.config);  // load configuration
    bench.driver.Increment(7);
    bench.driver.Load(2, c.config);
    bench.driver.Command(8);
    bench.driver.Wait(5);
    bench.Write(c.leave);
    bench.Write(c.entry);
    EXPECT_EQ(bench.chip.record().programmingEntries, 1 + c.entries) << c.name;
    EXPECT_EQ(bench.chip.contents().config, c.config & Pic16f628a.config.implemented) << c.name;
  }
}

// A switch that leaves VDD at the residual: below the power-on reset level
// the chip resets and Vpp first reaches it; at the level or above it keeps
// running its own program, MCLR off, and no entry reaches it.
TEST(SwitchedVdd, AResidualAtThePowerOnResetLevelKeepsTheChipOut) {
  struct Case {
    double residual;
    int64_t at;
    int entries;  // of two Vpp-first entries, one after the other
  };
  const double level = Pic16f628a.silicon.powerOnResetVolts;
  const Case cases[] = {
      {0, 0, 2},
      {level - 0.01, 0, 2},
      {level, 0, 0},
      {1.31, 0, 0},
      {2.40, 0, 0},
      // At the second switch-off only: the first entry's power-up holds the
      // chip, whose program the second then finds running.
      {2.40, 2, 1},
      {2.40, 3, 2},
  };
  for (const Case& c : cases) {
    PowerBench bench(LockedOut(), true, {.residualVdd = c.residual, .residualAt = c.at});
    bench.Write(VppFirst);
    bench.Write({RunValue});
    bench.Write(VppFirst);
    EXPECT_EQ(bench.chip.record().programmingEntries, c.entries)
        << c.residual << " V at switch-off " << c.at;
  }
}

}  // namespace
}  // namespace isp84
