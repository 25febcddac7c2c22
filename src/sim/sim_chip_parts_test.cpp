#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim/sim_chip.h"
#include "testing/chip_bench.h"

namespace isp84 {
namespace {

using testing::SerialDriver;

// Each part's facts as its document gives them, not as chip/part.h holds
// them: the simulated chip is checked against the documents. DS30262E p.2
// (Figure 2-1: 1K words, 512 on the PIC16F83) and p.5 (Figure 2-2: 8 ms on
// the PIC16F84A, 20 ms on the others).
struct PartCase {
  const Part* part;
  int32_t programWords;
  uint16_t deviceIdRead;     // at 0x2006
  uint16_t configAfterZero;  // the configuration word read after programming 0
  uint16_t eraseProgramMs;   // command 8
  uint16_t programOnlyMs;    // command 24; 0 where the part has none
  friend void PrintTo(const PartCase& c, std::ostream* out) { *out << c.part->name; }
};

const PartCase PartCases[] = {
    {&Pic16c84, 1024, 0x3FFF, 0x3FE0, 10, 0},
    {&Pic16f84a, 1024, 0x0564, 0x0000, 8, 4},
    {&Pic16f84, 1024, 0x3FFF, 0x0000, 20, 0},
    {&Pic16f83, 512, 0x3FFF, 0x0000, 20, 0},
};

std::string PartName(const ::testing::TestParamInfo<PartCase>& info) {
  return std::string(info.param.part->name);
}

class SimChipPart : public ::testing::TestWithParam<PartCase> {};

TEST_P(SimChipPart, ProgramMemoryRepeatsEveryPartSize) {
  const PartCase& c = GetParam();
  ChipBench bench(Filled(*c.part));
  bench.MoveTo(c.programWords - 1);
  const uint16_t last = bench.driver.Read(ReadProgramData);
  EXPECT_EQ(last, 0x1000 + c.programWords - 1);
  bench.driver.Increment(1);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), 0x1000);
  bench.MoveTo(2 * c.programWords - 1);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), last);

  // A write one size up lands on word 5.
  bench.MoveTo(c.programWords + 5);
  bench.driver.Load(LoadProgramData, 0x0055);
  bench.driver.Program();
  ChipContents expected = Filled(*c.part);
  expected.program[5] = 0x0055;
  EXPECT_EQ(bench.contents(), expected);
}

TEST_P(SimChipPart, DeviceIdReadsAndTakesNoWrite) {
  const PartCase& c = GetParam();
  ChipBench bench(Filled(*c.part));
  bench.MoveTo(0x2006);
  EXPECT_EQ(bench.driver.Read(ReadProgramData), c.deviceIdRead);
  bench.driver.Load(LoadProgramData, 0x0000);
  bench.driver.Program();
  EXPECT_EQ(bench.driver.Read(ReadProgramData), c.deviceIdRead);
  EXPECT_EQ(bench.contents(), Filled(*c.part));
}

TEST_P(SimChipPart, ConfigurationWordKeepsTheImplementedBits) {
  const PartCase& c = GetParam();
  ChipBench bench(ChipContents(*c.part));
  bench.MoveTo(0x2007);
  bench.driver.Load(LoadProgramData, 0x0000);
  bench.driver.Program();
  EXPECT_EQ(bench.driver.Read(ReadProgramData), c.configAfterZero);
}

// A cycle one millisecond short is spoiled by the next command; one of the
// part's own time is not.
TEST_P(SimChipPart, CyclesTakeThePartsTimes) {
  const PartCase& c = GetParam();
  struct Cycle {
    int command;
    uint16_t milliseconds;
    uint16_t written;  // over the filled word 0x1000
  };
  std::vector<Cycle> cycles{{BeginProgramming, c.eraseProgramMs, 0x0F0F}};
  if (c.programOnlyMs > 0) cycles.push_back({BeginProgrammingOnly, c.programOnlyMs, 0x0000});
  for (const Cycle& cycle : cycles) {
    for (const uint16_t wait :
         {static_cast<uint16_t>(cycle.milliseconds - 1), cycle.milliseconds}) {
      ChipBench bench(Filled(*c.part));
      bench.driver.EnterProgramMode();
      bench.driver.Load(LoadProgramData, 0x0F0F);
      bench.driver.Command(cycle.command);
      bench.driver.Wait(wait);
      bench.driver.Increment(1);
      const bool done = wait == cycle.milliseconds;
      EXPECT_EQ(bench.contents().program[0], done ? cycle.written : 0x1000)
          << cycle.command << " after " << wait << " ms";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, SimChipPart, ::testing::ValuesIn(PartCases), PartName);

}  // namespace
}  // namespace isp84
